#include "export/record_exports.h"

#include <algorithm>

#include "export/export_target.h"
#include "io/ordered_chunks.h"
#include "io/output_file.h"
#include "text/pad_right.h"
#include "text/program_info.h"

namespace morvik {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMagHeader = "timestamp;mag_x;mag_y;mag_z;f;dir";
constexpr std::string_view kAlarmsHeader =
    "first record;last record;first time;last time;channel;name;level;worst;bound;bound value";
constexpr std::size_t kFlushSize = 1 << 20;
// Records per chunk of the CSV export, and the room their text usually takes.
constexpr std::int64_t kChunkRecords = 4096;
constexpr std::size_t kUsualLine = 320;

// Collects the text of an export and hands it to the file in large pieces.
class ExportWriter {
 public:
  ExportWriter(ExportWritten& written, bool replace)
      : written_(written), file_(written.name.path), replace_(replace) {}

  bool Open() {
    written_.error = file_.Open();
    return !written_.error;
  }
  std::string& Buffer() { return buffer_; }
  void EndLine() {
    buffer_ += kLineEnd;
    if (buffer_.size() >= kFlushSize) Flush();
  }
  void Commit() {
    Flush();
    written_.error = file_.Commit(replace_);
  }

 private:
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

  ExportWritten& written_;
  OutputFile file_;
  bool replace_;
  std::string buffer_;
};

std::string TlmTitle() {
  return std::string(kApplicationTitle) + ", version " + std::string(kProgramVersion);
}

}  // namespace

std::optional<ExportWritten> WriteCsvExport(const ExportSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  std::string names;
  for (int c = 0; c < kRecordValueCount; ++c) {
    names += sources.channels.nameLabels[c];
    names += ';';
  }
  names += kLineEnd;
  const ExportTarget target = ChooseExportTarget(sources.currentInputFile, ".csv", names);
  ExportWritten written{target.name, std::nullopt};
  OutputFile file(written.name.path);
  if ((written.error = file.Open())) return written;
  file.Write(names);
  // The value lines of kChunkRecords records at a time, made on two threads.
  constexpr std::size_t kLongestLine =
      kRecordValueCount * (NumberFormat::kMaxFixed2Chars + 1) + kLineEnd.size();
  const RecordStore& records = sources.records;
  const NumberFormat& format = sources.format;
  const std::int64_t count = records.RecordCount();
  WriteChunksInOrder(file, (count + kChunkRecords - 1) / kChunkRecords,
                     [&records, &format, count](std::int64_t chunk, ChunkText& text) {
                       const std::int64_t first = chunk * kChunkRecords + 1;
                       const std::int64_t last = std::min(count, first + kChunkRecords - 1);
                       for (std::int64_t r = first; r <= last; ++r) {
                         char* p = text.Room(kLongestLine);
                         for (const double value : records.Record(r).values) {
                           p = format.WriteFixed2(p, value);
                           *p++ = ';';
                         }
                         *p++ = '\r';
                         *p++ = '\n';
                         text.EndAt(p);
                       }
                     });
  written.error = file.Commit(target.replacesEarlierExport);
  return written;
}

std::optional<ExportWritten> WriteTlmExport(const ExportSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  const std::string title = TlmTitle();
  const ExportTarget target =
      ChooseExportTarget(sources.currentInputFile, ".tlm", title + std::string(kLineEnd));
  ExportWritten written{target.name, std::nullopt};
  ExportWriter writer(written, target.replacesEarlierExport);
  if (!writer.Open()) return written;
  const ChannelRows& rows = sources.channels;
  std::string& text = writer.Buffer();
  text += title;
  writer.EndLine();
  text.append(55, '=');
  writer.EndLine();
  writer.EndLine();
  for (int c = 0; c <= 1; ++c) {
    text += PadRight(rows.nameLabels[c], 32) + rows.valueBoxes[c];
    writer.EndLine();
  }
  writer.EndLine();
  for (int i = 2; i <= 42; i += 2) {
    text += PadRight(rows.nameLabels[i], 32) + PadRight(rows.valueBoxes[i], 10) +
            PadRight(rows.unitLabels[i], 10) + " |  " + PadRight(rows.nameLabels[i + 1], 32) +
            PadRight(rows.valueBoxes[i + 1], 10) + PadRight(rows.unitLabels[i + 1], 8);
    writer.EndLine();
  }
  writer.Commit();
  return written;
}

std::optional<ExportWritten> WriteMagExport(const ExportSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  const ExportTarget target = ChooseExportTarget(sources.currentInputFile, "_mag.csv",
                                                 std::string(kMagHeader) + std::string(kLineEnd));
  ExportWritten written{target.name, std::nullopt};
  ExportWriter writer(written, target.replacesEarlierExport);
  if (!writer.Open()) return written;
  std::string& line = writer.Buffer();
  line += kMagHeader;
  writer.EndLine();
  for (std::int64_t r = 1; r <= sources.records.RecordCount(); ++r) {
    const TelemetryRecord record = sources.records.Record(r);
    line += record.timestamp.View();
    for (int c = kMagnetometerXChannel; c < kMagnetometerXChannel + 3; ++c) {
      line += ';';
      sources.format.AppendAsText(line, record.values[c] / 1000);
    }
    line += ';';
    sources.format.AppendAsText(line, record.values[kFieldMagnitudeChannel] / 1000);
    line += ';';
    sources.format.AppendAsText(line, record.values[kHeadingChannel]);
    writer.EndLine();
  }
  writer.Commit();
  return written;
}

std::optional<ExportWritten> WriteAlarmExport(const ExportSources& sources,
                                              const std::vector<Alarm>& alarms) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  const ExportTarget target = ChooseExportTarget(
      sources.currentInputFile, "_alarms.csv", std::string(kAlarmsHeader) + std::string(kLineEnd));
  ExportWritten written{target.name, std::nullopt};
  ExportWriter writer(written, target.replacesEarlierExport);
  if (!writer.Open()) return written;
  std::string& line = writer.Buffer();
  line += kAlarmsHeader;
  writer.EndLine();
  for (const Alarm& alarm : alarms) {
    AppendInteger(line, alarm.first);
    line += ';';
    AppendInteger(line, alarm.last);
    line += ';';
    line += alarm.firstTime.View();
    line += ';';
    line += alarm.lastTime.View();
    line += ';';
    AppendInteger(line, alarm.channel);
    line += ';';
    line += ChannelNameWithoutPadding(alarm.channel);
    line += ';';
    line += AlarmLevelText(alarm.level);
    line += ';';
    sources.format.AppendAsText(line, alarm.worst);
    line += ';';
    line += alarm.level == AlarmLevel::kChanged ? "previous value" : LimitBoundText(alarm.bound);
    line += ';';
    sources.format.AppendAsText(line, alarm.limit);
    writer.EndLine();
  }
  writer.Commit();
  return written;
}

}  // namespace morvik
