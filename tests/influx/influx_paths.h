// Where the tests of the InfluxDB writer find what the build made for them.
#pragma once

#include <string>

namespace morvik::testing {

// The Grafana dashboard the build writes from the channel table (tools/make-grafana-dashboard).
std::string GrafanaDashboardFile();

}  // namespace morvik::testing
