// Writes the Grafana dashboard of the telemetry that morvik-decoder pushes to InfluxDB, from the
// channel table, so that it never falls behind it: a time series panel per subsystem group of the
// window, a query per channel, a station variable and a table of the beacons. With a limits file
// its bounds become each channel's thresholds, coloured as the window colours values.
//
// usage: make-grafana-dashboard OUTPUT.json [LIMITS.ini]
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "decoding/channel_table.h"
#include "export/analysis_exports.h"
#include "export/line_protocol.h"
#include "limits/channel_limits.h"
#include "limits/limits_file.h"

namespace {

using morvik::kChannelTable;
using Json = nlohmann::ordered_json;

// The datasource of morvik-datasource.yaml, which provisions it with this uid.
const Json kDatasource = {{"type", "influxdb"}, {"uid", "morvik-influxdb"}};

// The groups of the window that are subsystems, in the order of the window.
const std::vector<std::string> kGroups = {"Platform", "Power",  "ADCS",    "X-Axis",
                                          "Y-Axis",   "Z-Axis", "Payload", "Mem / CDH / Thermal"};

const std::string kStationFilter = "(\"station\" =~ /^$station$/) AND $timeFilter";

std::string Quoted(std::string_view identifier) {
  return "\"" + std::string(identifier) + "\"";
}

std::string ChannelQuery(int channel) {
  return "SELECT mean(" + Quoted(morvik::FieldKey(kChannelTable[channel].name)) + ") AS " +
         Quoted(morvik::ChannelHeading(channel)) + " FROM " +
         Quoted(morvik::kTelemetryMeasurement) + " WHERE " + kStationFilter +
         " GROUP BY time($__interval) fill(none)";
}

// Grafana's unit for a channel's.
std::string GrafanaUnit(int channel) {
  const morvik::ChannelDefinition& definition = kChannelTable[channel];
  // Seconds since 1970 read as a duration would be decades.
  if (definition.shown == morvik::ChannelShown::kDate) return "none";
  const std::string unit(definition.unit);
  if (unit == "V") return "volt";
  if (unit == "A") return "amp";
  if (unit == "C") return "celsius";
  if (unit == "s") return "s";
  if (unit == "deg") return "degree";
  if (unit == "%") return "percent";
  if (unit.empty()) return "none";
  return "suffix: " + unit;
}

std::string LevelColour(morvik::LimitLevel level) {
  switch (level) {
    case morvik::LimitLevel::kGreen:
      return "green";
    case morvik::LimitLevel::kYellow:
      return "#EAB839";
    case morvik::LimitLevel::kRed:
      return "red";
  }
  return "green";
}

// The channel's bounds as Grafana's threshold steps: each step's colour is the level that the
// limits give the values from it up to the next step.
Json ThresholdSteps(const morvik::ChannelLimits& limits) {
  std::set<double> bounds;
  for (const auto& bound : limits.bounds) {
    if (bound) bounds.insert(*bound);
  }
  const std::vector<double> at(bounds.begin(), bounds.end());
  const auto levelAt = [&limits](double value) {
    return LevelColour(morvik::Classify(limits, value).level);
  };
  Json steps = Json::array();
  steps.push_back(
      {{"color", levelAt(at.front() - std::max(1.0, std::abs(at.front())))}, {"value", nullptr}});
  for (std::size_t i = 0; i < at.size(); ++i) {
    const double inside =
        i + 1 < at.size() ? (at[i] + at[i + 1]) / 2 : at[i] + std::max(1.0, std::abs(at[i]));
    steps.push_back({{"color", levelAt(inside)}, {"value", at[i]}});
  }
  return steps;
}

Json ChannelOverride(int channel, const morvik::LimitsTable& limits) {
  Json properties = Json::array({{{"id", "unit"}, {"value", GrafanaUnit(channel)}}});
  if (limits[channel].HasBounds()) {
    properties.push_back(
        {{"id", "thresholds"},
         {"value", {{"mode", "absolute"}, {"steps", ThresholdSteps(limits[channel])}}}});
    properties.push_back({{"id", "custom.thresholdsStyle"}, {"value", {{"mode", "dashed"}}}});
  }
  return {{"matcher", {{"id", "byName"}, {"options", morvik::ChannelHeading(channel)}}},
          {"properties", properties}};
}

Json GridPosition(int x, int y, int w, int h) {
  return {{"h", h}, {"w", w}, {"x", x}, {"y", y}};
}

Json GroupPanel(int id, const std::string& group, const morvik::LimitsTable& limits,
                const Json& position) {
  Json targets = Json::array();
  Json overrides = Json::array();
  for (int c = 0; c < morvik::kRecordValueCount; ++c) {
    if (kChannelTable[c].group != group) continue;
    targets.push_back({{"refId", std::string(1, static_cast<char>('A' + targets.size()))},
                       {"datasource", kDatasource},
                       {"query", ChannelQuery(c)},
                       {"rawQuery", true},
                       {"resultFormat", "time_series"},
                       {"alias", "$col"}});
    overrides.push_back(ChannelOverride(c, limits));
  }
  return {{"id", id},
          {"type", "timeseries"},
          {"title", group},
          {"datasource", kDatasource},
          {"gridPos", position},
          {"fieldConfig",
           {{"defaults",
             {{"custom",
               {{"drawStyle", "line"},
                {"lineWidth", 1},
                {"showPoints", "auto"},
                {"spanNulls", false},
                {"thresholdsStyle", {{"mode", "off"}}}}},
              {"unit", "none"}}},
            {"overrides", overrides}}},
          {"options",
           {{"legend", {{"displayMode", "list"}, {"placement", "bottom"}, {"showLegend", true}}},
            {"tooltip", {{"mode", "multi"}, {"sort", "none"}}}}},
          {"targets", targets}};
}

Json BeaconPanel(int id, const Json& position) {
  const std::string query = "SELECT \"station\", " + Quoted(morvik::kBeaconTextField) + " FROM " +
                            Quoted(morvik::kBeaconMeasurement) + " WHERE " + kStationFilter +
                            " ORDER BY time DESC LIMIT 5000";
  return {{"id", id},
          {"type", "table"},
          {"title", "Beacons"},
          {"datasource", kDatasource},
          {"gridPos", position},
          {"fieldConfig",
           {{"defaults", {{"custom", {{"align", "auto"}, {"inspect", true}}}}},
            {"overrides",
             Json::array(
                 {{{"matcher", {{"id", "byName"}, {"options", "Time"}}},
                   {"properties", Json::array({{{"id", "custom.width"}, {"value", 180}}})}},
                  {{"matcher", {{"id", "byName"}, {"options", "station"}}},
                   {"properties", Json::array({{{"id", "custom.width"}, {"value", 120}}})}}})}}},
          {"options", {{"showHeader", true}, {"footer", {{"show", false}}}}},
          {"targets", Json::array({{{"refId", "A"},
                                    {"datasource", kDatasource},
                                    {"query", query},
                                    {"rawQuery", true},
                                    {"resultFormat", "table"}}})}};
}

Json StationVariable() {
  const std::string query = "SHOW TAG VALUES FROM " + Quoted(morvik::kTelemetryMeasurement) +
                            " WITH KEY = " + Quoted(morvik::kStationTag);
  return {{"name", "station"},
          {"label", "Station"},
          {"type", "query"},
          {"datasource", kDatasource},
          {"query", query},
          {"definition", query},
          {"refresh", 2},
          {"includeAll", true},
          {"multi", true},
          {"sort", 1},
          {"regex", ""},
          {"hide", 0},
          {"current", {{"selected", true}, {"text", {"All"}}, {"value", {"$__all"}}}},
          {"options", Json::array()}};
}

Json Dashboard(const morvik::LimitsTable& limits) {
  Json panels = Json::array();
  int id = 1;
  constexpr int kHeight = 9;
  for (std::size_t i = 0; i < kGroups.size(); ++i) {
    const int x = static_cast<int>(i % 2) * 12;
    const int y = static_cast<int>(i / 2) * kHeight;
    panels.push_back(GroupPanel(id++, kGroups[i], limits, GridPosition(x, y, 12, kHeight)));
  }
  const int y = static_cast<int>((kGroups.size() + 1) / 2) * kHeight;
  panels.push_back(BeaconPanel(id++, GridPosition(0, y, 24, 10)));
  return {{"uid", "morvik-1-telemetry"},
          {"title", "Morvik-1 telemetry"},
          {"description",
           "The telemetry and beacons of Morvik-1 that morvik-decoder writes to InfluxDB "
           "(push-influx): a panel per subsystem group of its window."},
          {"tags", {"Morvik-1", "cubesat", "telemetry"}},
          {"timezone", "utc"},
          {"editable", true},
          {"graphTooltip", 1},
          {"schemaVersion", 38},
          {"version", 1},
          {"refresh", "1m"},
          {"time", {{"from", "now-7d"}, {"to", "now"}}},
          {"timepicker", Json::object()},
          {"annotations", {{"list", Json::array()}}},
          {"links", Json::array()},
          {"templating", {{"list", Json::array({StationVariable()})}}},
          {"panels", panels}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: make-grafana-dashboard OUTPUT.json [LIMITS.ini]\n";
    return 2;
  }
  morvik::LimitsTable limits{};
  if (argc == 3) {
    if (!std::filesystem::is_regular_file(argv[2])) {
      std::cerr << "make-grafana-dashboard: no limits file " << argv[2] << '\n';
      return 1;
    }
    const morvik::LoadedLimits loaded = morvik::LoadLimits(argv[2]);
    // Thresholds from part of a file would look like the whole.
    if (!loaded.report.empty() || loaded.unread) {
      std::cerr << "make-grafana-dashboard: " << argv[2] << ": "
                << (loaded.report.empty() ? "cannot be read" : loaded.report) << '\n';
      return 1;
    }
    limits = loaded.table;
  }
  for (const std::string& group : kGroups) {
    if (std::none_of(kChannelTable.begin(), kChannelTable.end(),
                     [&group](const auto& channel) { return channel.group == group; })) {
      std::cerr << "make-grafana-dashboard: the channel table has no group " << group << '\n';
      return 1;
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << Dashboard(limits).dump(2) << '\n';
  out.close();
  if (!out) {
    std::cerr << "make-grafana-dashboard: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
