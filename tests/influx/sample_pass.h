// The sample pass (examples/pass.kss) loaded as "Open Kiss File" loads it, and pushed to InfluxDB
// as "push-influx" pushes it.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "export/line_protocol.h"
#include "influx/influx_push.h"
#include "influx/influxd_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {

inline constexpr std::int64_t kSamplePassRecords = 300;

class SamplePass {
 public:
  explicit SamplePass(const std::string& path = ExamplesDir() + "/pass.kss") {
    session.LoadKiss({path});
  }
  const RecordStore& Records() const { return session.State().decoder.Records(); }
  const TextLog& Beacons() const { return session.State().decoder.BeaconLog(); }
  LineProtocolSources Sources(std::string_view station = kLocalStation) const {
    return {Records(), Beacons(), station, {}, {}};
  }

  TestSession session;
};

// Every point of sources, in batches of at most 5,000 lines.
PushReport PushAll(const LineProtocolSources& sources, const InfluxTarget& target,
                   const PushTimings& timings = {});

// The rows of a query that must succeed.
inline InfluxdServer::Rows Selected(InfluxdServer& server, const std::string& statement,
                                    const std::string& database = "morvik") {
  InfluxdServer::Rows rows = server.Select(statement, database);
  EXPECT_EQ(rows.problem, "");
  return rows;
}

// A text of the program's as InfluxDB returns it: UTF-8.
std::string Utf8(std::string_view latin1);

}  // namespace morvik::testing
