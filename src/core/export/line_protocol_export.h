// "<name>.lp" beside the input file: every record and beacon line as InfluxDB line protocol
// (line_protocol.h), ready for `curl --data-binary @<name>.lp '<url>/write?db=<db>&precision=ms'`.
// It replaces only an earlier export of its kind: a file that begins with a point of this schema,
// or an empty one; any other file of its name stays, as with the other exports.
#pragma once

#include <optional>
#include <string>

#include "export/line_protocol.h"
#include "export/record_exports.h"

namespace morvik {

struct LineProtocolWritten {
  ExportWritten written;
  LineProtocolCounts counts;  // the points the file holds and the ones left out
};

// None when there is no input file to name the export after.
std::optional<LineProtocolWritten> WriteLineProtocolExport(const std::string& currentInputFile,
                                                           const LineProtocolSources& sources);

}  // namespace morvik
