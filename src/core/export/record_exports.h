// The exports of the "TLM File" menu, written beside the input file:
//   CSV     the names of channels 0 to 43, then every record's values as "0.00", ";" after each
//   TLM     the record shown in the window as a fixed-column report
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
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

struct ExportSources {
  const std::string& currentInputFile;
  const ChannelRows& channels;  // names, value texts and units as the window shows them
  const RecordStore& records;
  const NumberFormat& format;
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
