#include "export/record_exports.h"

#include "io/block_writer.h"
#include "io/output_file.h"
#include "text/pad_right.h"
#include "text/program_info.h"

namespace morvik {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kFlushSize = 1 << 20;

// Collects the text of an export and hands it to the file in large pieces.
class ExportWriter {
 public:
  explicit ExportWriter(ExportWritten& written) : written_(written), file_(written.name.path) {}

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
    written_.error = file_.Commit();
  }

 private:
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

  ExportWritten& written_;
  OutputFile file_;
  std::string buffer_;
};

}  // namespace

std::optional<ExportWritten> WriteCsvExport(const ExportSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  ExportWritten written{OutputName(sources.currentInputFile, ".csv"), std::nullopt};
  OutputFile file(written.name.path);
  if ((written.error = file.Open())) return written;
  std::string names;
  for (int c = 0; c < kRecordValueCount; ++c) {
    names += sources.channels.nameLabels[c];
    names += ';';
  }
  names += kLineEnd;
  file.Write(names);
  // The value lines are laid out straight into the blocks of the writer.
  constexpr std::size_t kLongestLine =
      kRecordValueCount * (NumberFormat::kMaxFixed2Chars + 1) + kLineEnd.size();
  {
    BlockWriter blocks(file);
    for (std::int64_t r = 1; r <= sources.records.RecordCount(); ++r) {
      if (blocks.Room() < kLongestLine) blocks.Hand();
      char* p = blocks.At();
      for (const double value : sources.records.Record(r).values) {
        p = sources.format.WriteFixed2(p, value);
        *p++ = ';';
      }
      *p++ = '\r';
      *p++ = '\n';
      blocks.Advance(p);
    }
    blocks.Finish();
  }
  written.error = file.Commit();
  return written;
}

std::optional<ExportWritten> WriteTlmExport(const ExportSources& sources) {
  if (sources.currentInputFile.empty()) return std::nullopt;
  ExportWritten written{OutputName(sources.currentInputFile, ".tlm"), std::nullopt};
  ExportWriter writer(written);
  if (!writer.Open()) return written;
  const ChannelRows& rows = sources.channels;
  std::string& text = writer.Buffer();
  text += std::string(kApplicationTitle) + ", version " + std::string(kProgramVersion);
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
  ExportWritten written{OutputName(sources.currentInputFile, "_mag.csv"), std::nullopt};
  ExportWriter writer(written);
  if (!writer.Open()) return written;
  std::string& line = writer.Buffer();
  line += "timestamp;mag_x;mag_y;mag_z;f;dir";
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

}  // namespace morvik
