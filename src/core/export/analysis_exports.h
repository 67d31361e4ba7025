// The exports for analysis in other programs, beside the input file:
//   "<name>_data.csv"  one row per record: its number, its UTC time in ISO 8601
//                      ("2026-03-14T10:21:00Z", empty when it has none) and every channel at full
//                      precision, the unit in the heading ("nice battery [V]"); comma separated,
//                      "." as the decimal point, quoted as RFC 4180 says, lines ending in CR LF
//   "<name>.json"      one document: the channel table (number, name, unit, group) and one object
//                      per record with the same values, null where the CSV leaves a cell empty
// A channel without a value (channel 44 has no slot in the records) leaves its cell empty. For
// records from the archive both also name the stations that heard them. Both are written as they
// go, a year of records never held in memory, and replace only an earlier export of their kind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "decoding/record_store.h"
#include "export/record_exports.h"
#include "orbit/orbit_track.h"

namespace morvik {

struct AnalysisSources {
  const std::string& currentInputFile;
  const RecordStore& records;
  // The value of a channel without a slot in the records (kRecordValueCount to kChannelCount - 1)
  // in record n; none when it has none. Not set: those channels have no values. It may be called
  // on two threads at once and must only read.
  std::function<std::optional<double>(std::int64_t record, int channel)> unslottedValue;
  // The stations that heard record n, as the archive has them: the CSV's "heard by" column (the
  // callsigns separated by blanks) and the JSON's "heardBy". Not set: neither is written. The same
  // holds for threads.
  std::function<std::vector<std::string>(std::int64_t record)> stations;
  // Channels 42 to 44 from the orbit while it is active (view/orbit_channels.h), before
  // unslottedValue; none: as decoded.
  const OrbitTrack* orbit = nullptr;
};

// The headings of the CSV's record number, time and stations.
inline constexpr std::string_view kRecordHeading = "record";
inline constexpr std::string_view kTimeHeading = "time";
inline constexpr std::string_view kStationsHeading = "heard by";

// None when there is no input file to name the export after.
std::optional<ExportWritten> WriteDataCsvExport(const AnalysisSources& sources);
std::optional<ExportWritten> WriteJsonExport(const AnalysisSources& sources);

// A channel's heading in the CSV: its name without padding, then its unit in brackets when it
// has one ("nice battery [V]", "reset count").
std::string ChannelHeading(int channel);

// A CSV cell as RFC 4180 has it: in double quotes, with each of them doubled, when it holds a
// comma, a double quote or a line end.
void AppendCsvCell(std::string& out, std::string_view text);

// A JSON string of an 8-bit text: each byte the Unicode character of its value, in UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace morvik
