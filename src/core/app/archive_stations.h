// Who heard each record of a load from the archive, for the exports that name it: the InfluxDB
// points take the first station as their tag, the analysis exports list them all.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session_state.h"

namespace morvik {

// The stations that heard each record (record n at n - 1), the earliest first, read from the
// archive once; none for records of a load of files. A record the archive can no longer say
// anything of has none.
using RecordStations = std::vector<std::vector<std::string>>;
std::shared_ptr<const RecordStations> StationsOfRecords(const SessionState& state);

}  // namespace morvik
