#include "export/analysis_exports.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "decoding/channel_table.h"
#include "export/export_file.h"
#include "export/full_precision.h"
#include "export/line_protocol.h"
#include "export/record_time.h"
#include "io/ordered_chunks.h"
#include "text/hex_text.h"
#include "text/number_format.h"
#include "view/orbit_channels.h"

namespace morvik {

namespace {

constexpr std::string_view kCsvLineEnd = "\r\n";
// Records per chunk of text, made on two threads.
constexpr std::int64_t kChunkRecords = 4096;

// The value of every channel of a record, none where it has none.
using RecordValues = std::array<std::optional<double>, kChannelCount>;

RecordValues ValuesOf(const AnalysisSources& sources, std::int64_t n) {
  RecordValues values;
  const TelemetryRecord record = sources.records.Record(n);
  for (int c = 0; c < kRecordValueCount; ++c) values[c] = record.values[c];
  if (sources.unslottedValue) {
    for (int c = kRecordValueCount; c < kChannelCount; ++c)
      values[c] = sources.unslottedValue(n, c);
  }
  if (const OrbitTrack* orbit = ActiveTrack(sources.orbit)) {
    if (const std::optional<TrackPoint> point = orbit->At(n)) {
      for (const int c : {kAzimuthChannel, kElevationChannel, kIlluminationChannel})
        values[c] = OrbitChannelValue(*point, c);
    }
  }
  for (std::optional<double>& value : values) {
    if (value && !std::isfinite(*value)) value.reset();
  }
  return values;
}

// Writes records 1 to RecordCount, each by writeRecord, in chunks made on two threads. A record is
// made in a small text of its own, which stays in the cache, and then copied to its chunk.
template <typename WriteRecord>
void WriteRecordChunks(OutputFile& file, std::int64_t count, WriteRecord writeRecord) {
  WriteChunksInOrder(file, (count + kChunkRecords - 1) / kChunkRecords,
                     [&](std::int64_t chunk, ChunkText& text) {
                       std::string line;
                       const std::int64_t first = chunk * kChunkRecords + 1;
                       const std::int64_t last = std::min(count, first + kChunkRecords - 1);
                       for (std::int64_t r = first; r <= last; ++r) {
                         line.clear();
                         writeRecord(line, r);
                         char* room = text.Room(line.size());
                         std::memcpy(room, line.data(), line.size());
                         text.EndAt(room + line.size());
                       }
                     });
}

std::string JoinedStations(const std::vector<std::string>& stations) {
  std::string joined;
  for (const std::string& station : stations) {
    if (!joined.empty()) joined += ' ';
    joined += station;
  }
  return joined;
}

std::string CsvHeading(const AnalysisSources& sources) {
  std::string heading;
  AppendCsvCell(heading, kRecordHeading);
  heading += ',';
  AppendCsvCell(heading, kTimeHeading);
  for (int c = 0; c < kChannelCount; ++c) {
    heading += ',';
    AppendCsvCell(heading, ChannelHeading(c));
  }
  if (sources.stations) {
    heading += ',';
    AppendCsvCell(heading, kStationsHeading);
  }
  return heading;
}

void AppendCsvRow(std::string& out, const AnalysisSources& sources, std::int64_t n) {
  AppendInteger(out, n);
  out += ',';
  AppendIsoTime(out, sources.records.Timestamp(n));
  for (const std::optional<double>& value : ValuesOf(sources, n)) {
    out += ',';
    if (value) AppendFullPrecision(out, *value);
  }
  if (sources.stations) {
    out += ',';
    AppendCsvCell(out, JoinedStations(sources.stations(n)));
  }
  out += kCsvLineEnd;
}

// The JSON's first line, which tells an earlier export of its kind.
std::string JsonFirstLine() {
  std::string line = "{\"satellite\":";
  AppendJsonString(line, kSatelliteName);
  line += ",\"channels\":[\n";
  return line;
}

void AppendJsonChannel(std::string& out, int c) {
  out += "{\"channel\":";
  AppendInteger(out, c);
  out += ",\"name\":";
  AppendJsonString(out, ChannelNameWithoutPadding(c));
  out += ",\"unit\":";
  AppendJsonString(out, kChannelTable[c].unit);
  out += ",\"group\":";
  AppendJsonString(out, kChannelTable[c].group);
  out += '}';
}

void AppendJsonRecord(std::string& out, const AnalysisSources& sources, std::int64_t n) {
  out += "{\"record\":";
  AppendInteger(out, n);
  out += ",\"time\":";
  std::string time;
  if (AppendIsoTime(time, sources.records.Timestamp(n))) {
    AppendJsonString(out, time);
  } else {
    out += "null";
  }
  out += ",\"values\":[";
  bool firstValue = true;
  for (const std::optional<double>& value : ValuesOf(sources, n)) {
    if (!firstValue) out += ',';
    firstValue = false;
    if (value) {
      AppendFullPrecision(out, *value);
    } else {
      out += "null";
    }
  }
  out += ']';
  if (sources.stations) {
    out += ",\"heardBy\":[";
    bool firstStation = true;
    for (const std::string& station : sources.stations(n)) {
      if (!firstStation) out += ',';
      firstStation = false;
      AppendJsonString(out, station);
    }
    out += ']';
  }
  out += '}';
}

}  // namespace

std::string ChannelHeading(int channel) {
  std::string heading(ChannelNameWithoutPadding(channel));
  const std::string_view unit = kChannelTable[channel].unit;
  if (!unit.empty()) {
    heading += " [";
    heading += unit;
    heading += ']';
  }
  return heading;
}

void AppendCsvCell(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kLowerHexDigits[byte >> 4];
      out += kLowerHexDigits[byte & 15];
    } else if (byte >= 0x80) {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    } else {
      out += c;
    }
  }
  out += '"';
}

std::optional<ExportWritten> WriteDataCsvExport(const AnalysisSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  const std::string heading = CsvHeading(sources);
  // The heading up to the channels tells an earlier export, with a stations column or without.
  const std::string kind = CsvHeading({sources.currentInputFile, sources.records, {}, {}});
  return WriteExportFile(
      ChooseExportTarget(sources.currentInputFile, "_data.csv", kind), [&](OutputFile& file) {
        file.Write(heading);
        file.Write(kCsvLineEnd);
        WriteRecordChunks(file, sources.records.RecordCount(),
                          [&](std::string& out, std::int64_t n) { AppendCsvRow(out, sources, n); });
      });
}

std::optional<ExportWritten> WriteJsonExport(const AnalysisSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  const std::string firstLine = JsonFirstLine();
  return WriteExportFile(ChooseExportTarget(sources.currentInputFile, ".json", firstLine),
                         [&](OutputFile& file) {
                           std::string text = firstLine;
                           for (int c = 0; c < kChannelCount; ++c) {
                             AppendJsonChannel(text, c);
                             text += c + 1 < kChannelCount ? ",\n" : "\n";
                           }
                           text += "],\"records\":[\n";
                           file.Write(text);
                           const std::int64_t count = sources.records.RecordCount();
                           WriteRecordChunks(file, count, [&](std::string& out, std::int64_t n) {
                             AppendJsonRecord(out, sources, n);
                             out += n < count ? ",\n" : "\n";
                           });
                           file.Write("]}\n");
                         });
}

}  // namespace morvik
