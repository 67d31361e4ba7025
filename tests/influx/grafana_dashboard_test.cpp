// The Grafana dashboard the build writes: a panel per subsystem group of the window, the
// datasource that packaging/grafana provisions, the thresholds of examples/limits.ini, and every
// query returning data for the sample pass from a real InfluxDB server, its time filter and
// variables filled in as Grafana fills them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "decoding/channel_table.h"
#include "export/line_protocol.h"
#include "export/record_time.h"
#include "influx/influx_paths.h"
#include "influx/influxd_server.h"
#include "influx/sample_pass.h"
#include "support/frame_builder.h"
#include "support/test_paths.h"

namespace morvik::testing {
namespace {

const std::vector<std::string> kGroupPanels = {
    "Platform", "Power", "ADCS", "X-Axis", "Y-Axis", "Z-Axis", "Payload", "Mem / CDH / Thermal"};

nlohmann::json Dashboard() {
  return nlohmann::json::parse(ReadFile(GrafanaDashboardFile()));
}

// Every query of the dashboard, the station variable's included.
std::vector<std::string> Queries(const nlohmann::json& dashboard) {
  std::vector<std::string> queries;
  for (const auto& variable : dashboard["templating"]["list"]) queries.push_back(variable["query"]);
  for (const auto& panel : dashboard["panels"]) {
    for (const auto& target : panel["targets"]) queries.push_back(target["query"]);
  }
  return queries;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(GrafanaDashboardTest, HasAPanelPerSubsystemGroupAndOneForTheBeacons) {
  const nlohmann::json dashboard = Dashboard();
  std::vector<std::string> titles;
  for (const auto& panel : dashboard["panels"]) titles.push_back(panel["title"]);
  std::vector<std::string> expected = kGroupPanels;
  expected.push_back("Beacons");
  EXPECT_EQ(titles, expected);
  EXPECT_EQ(dashboard["panels"].back()["type"], "table");
  EXPECT_EQ(dashboard["panels"].back()["targets"][0]["resultFormat"], "table");
  // Each channel of those groups in its group's panel, by its field key, once.
  const std::regex field("mean\\(\"([a-z0-9_]+)\"\\)");
  for (std::size_t p = 0; p < kGroupPanels.size(); ++p) {
    const nlohmann::json& panel = dashboard["panels"][p];
    EXPECT_EQ(panel["type"], "timeseries");
    std::multiset<std::string> shown;
    for (const auto& target : panel["targets"]) {
      std::smatch match;
      const std::string query = target["query"];
      ASSERT_TRUE(std::regex_search(query, match, field)) << query;
      shown.insert(match[1]);
    }
    std::multiset<std::string> channels;
    for (int c = 0; c < kRecordValueCount; ++c) {
      if (kChannelTable[c].group == kGroupPanels[p])
        channels.insert(FieldKey(kChannelTable[c].name));
    }
    EXPECT_EQ(shown, channels) << kGroupPanels[p];
  }
}

TEST(GrafanaDashboardTest, UsesTheDatasourceThatIsProvisionedWithIt) {
  const std::string provisioning =
      ReadFile(SourceDir() + "/packaging/grafana/morvik-datasource.yaml");
  std::smatch uid;
  ASSERT_TRUE(std::regex_search(provisioning, uid, std::regex("\\n +uid: (\\S+)\\n")));
  EXPECT_NE(provisioning.find("\n    type: influxdb\n"), std::string::npos);
  EXPECT_NE(provisioning.find("\n    url: http://localhost:8086\n"), std::string::npos);
  EXPECT_NE(provisioning.find("\n      dbName: morvik\n"), std::string::npos);
  EXPECT_NE(provisioning.find("\n      version: InfluxQL\n"), std::string::npos);
  const nlohmann::json dashboard = Dashboard();
  const nlohmann::json datasource = {{"type", "influxdb"}, {"uid", uid[1].str()}};
  EXPECT_EQ(dashboard["templating"]["list"][0]["datasource"], datasource);
  for (const auto& panel : dashboard["panels"]) {
    EXPECT_EQ(panel["datasource"], datasource);
    for (const auto& target : panel["targets"]) EXPECT_EQ(target["datasource"], datasource);
  }
  const std::string dashboards =
      ReadFile(SourceDir() + "/packaging/grafana/morvik-dashboards.yaml");
  EXPECT_NE(dashboards.find("\n      path: /usr/share/morvik-decoder/grafana\n"),
            std::string::npos);
}

TEST(GrafanaDashboardTest, TheBoundsOfTheLimitsFileAreThresholds) {
  const nlohmann::json dashboard = Dashboard();
  std::map<std::string, nlohmann::json> thresholds;
  for (const auto& panel : dashboard["panels"]) {
    for (const auto& override : panel["fieldConfig"]["overrides"]) {
      for (const auto& property : override["properties"]) {
        if (property["id"] == "thresholds") thresholds[override["matcher"]["options"]] = property;
      }
    }
  }
  // examples/limits.ini: nice battery = 6.6, 7.0, 8.3, 8.45; battery current = , , 1.5, 2.0.
  EXPECT_EQ(thresholds["nice battery [V]"]["value"]["steps"],
            nlohmann::json::parse(R"([{"color":"red","value":null},{"color":"#EAB839","value":6.6},
              {"color":"green","value":7.0},{"color":"#EAB839","value":8.3},
              {"color":"red","value":8.45}])"));
  EXPECT_EQ(thresholds["battery current [A]"]["value"]["steps"],
            nlohmann::json::parse(R"([{"color":"green","value":null},
              {"color":"#EAB839","value":1.5},{"color":"red","value":2.0}])"));
  EXPECT_EQ(thresholds.size(), 9u);  // the channels with bounds, none of the "changed" ones
  EXPECT_FALSE(thresholds.contains("reset count"));
}

TEST(GrafanaDashboardTest, EveryQueryReturnsDataForTheSamplePass) {
  InfluxdServer server;
  MORVIK_NEED_INFLUXD(server);
  const SamplePass pass;
  const PushReport pushed = PushAll(pass.Sources(), {server.Url(), "morvik"});
  ASSERT_TRUE(pushed.Complete()) << pushed.error;
  const std::int64_t first = *RecordTimeMillis(pass.Records().Timestamp(1));
  const std::int64_t last = *RecordTimeMillis(pass.Records().Timestamp(kSamplePassRecords));
  // $timeFilter as Grafana writes it for InfluxQL; $station as one value and as "All" of two.
  const std::string timeFilter = "time >= " + std::to_string(first - 60'000) +
                                 "ms and time <= " + std::to_string(last + 60'000) + "ms";
  const std::vector<std::string> queries = Queries(Dashboard());
  ASSERT_GT(queries.size(), 40u);
  for (const std::string station : {"local", "(QX0TST|local)"}) {
    for (const std::string& query : queries) {
      const std::string filled =
          Replaced(Replaced(Replaced(query, "$timeFilter", timeFilter), "$__interval", "10s"),
                   "$station", station);
      ASSERT_FALSE(std::regex_search(filled, std::regex("\\$[A-Za-z_]"))) << filled;
      const InfluxdServer::Rows rows = Selected(server, filled, "morvik");
      ASSERT_FALSE(rows.values.empty()) << filled;
      bool anyValue = false;
      for (const auto& row : rows.values) {
        for (std::size_t i = 1; i < row.size(); ++i) anyValue = anyValue || !row[i].is_null();
      }
      EXPECT_TRUE(anyValue) << filled;
    }
  }
  const InfluxdServer::Rows stations = Selected(server, queries.front(), "morvik");
  EXPECT_EQ(stations.values, nlohmann::json::parse(R"([["station","local"]])"));
}

}  // namespace
}  // namespace morvik::testing
