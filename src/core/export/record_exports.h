// The exports of the "TLM File" menu, written beside the input file:
//   CSV     the names of channels 0 to 43, then every record's values as "0.00", ";" after each;
//           while the orbit gives channels 42 to 44, theirs, and channel 44 as one more column
//           (empty for a record without a time)
//   TLM     the record shown in the window as a fixed-column report, with a line for channel 44
//           while the orbit gives it and its ValueBox shows a value
//   Mag     the magnetometer axes, field and heading of every record
//   alarms  the alarm list, one alarm a line
// Each replaces only an earlier export of its own kind (export_target.h).
#pragma once

#include <optional>
#include <string>

#include "decoding/record_store.h"
#include "export/export_names.h"
#include "io/io_error.h"
#include "limits/alarm_list.h"
#include "orbit/orbit_track.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

struct ExportSources {
  const std::string& currentInputFile;
  const ChannelRows& channels;  // names, value texts and units as the window shows them
  const RecordStore& records;
  const NumberFormat& format;
  // Channels 42 to 44 from the orbit while it is active (view/orbit_channels.h); none: as decoded.
  const OrbitTrack* orbit = nullptr;
};

// The file an export wrote, or why it could not.
struct ExportWritten {
  ExportName name;
  std::optional<IoError> error;
};

// None when there is no input file to name the export after.
std::optional<ExportWritten> WriteCsvExport(const ExportSources& sources);
std::optional<ExportWritten> WriteTlmExport(const ExportSources& sources);
std::optional<ExportWritten> WriteMagExport(const ExportSources& sources);
// "<name>_alarms.csv": a heading line, then per alarm its records, times, channel, level, worst
// value and the bound it crossed (for a change: "previous value" and that value).
std::optional<ExportWritten> WriteAlarmExport(const ExportSources& sources,
                                              const std::vector<Alarm>& alarms);

}  // namespace morvik
