#include "export/record_exports.h"

#include "app/program_info.h"
#include "export/export_names.h"
#include "io/output_file.h"
#include "text/pad_right.h"

namespace morvik {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kFlushSize = 1 << 20;
constexpr int kMagnetometerX = 22;
constexpr int kFieldMagnitude = 40;
constexpr int kHeadingChannel = 41;

// Collects the text of an export and hands it to the file in large pieces.
class ExportWriter {
 public:
  explicit ExportWriter(const ExportName& name) : name_(name), file_(name.path) {}

  bool Open(std::string& statusLine) {
    if (const auto error = file_.Open()) {
      statusLine = "cannot write " + name_.path + ": " + error->description;
      return false;
    }
    return true;
  }
  std::string& Buffer() { return buffer_; }
  void EndLine() {
    buffer_ += kLineEnd;
    if (buffer_.size() >= kFlushSize) Flush();
  }
  bool Commit(std::string& statusLine) {
    Flush();
    if (const auto error = file_.Commit()) {
      statusLine = "cannot write " + name_.path + ": " + error->description;
      return false;
    }
    return true;
  }

 private:
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

  const ExportName& name_;
  OutputFile file_;
  std::string buffer_;
};

}  // namespace

void WriteCsvExport(const ExportSources& sources, std::string& statusLine) {
  if (sources.currentInputFile.empty()) return;
  const ExportName name = OutputName(sources.currentInputFile, ".csv");
  ExportWriter writer(name);
  if (!writer.Open(statusLine)) return;
  std::string& line = writer.Buffer();
  for (int c = 0; c < kRecordValueCount; ++c) {
    line += sources.channels.nameLabels[c];
    line += ';';
  }
  writer.EndLine();
  for (std::int64_t r = 1; r <= sources.records.RecordCount(); ++r) {
    for (const double value : sources.records.Slot(r).values) {
      sources.format.AppendFixed2(line, value);
      line += ';';
    }
    writer.EndLine();
  }
  if (writer.Commit(statusLine)) statusLine = WrittenText(name, sources.currentInputFile);
}

void WriteTlmExport(const ExportSources& sources, std::string& statusLine) {
  if (sources.currentInputFile.empty()) {
    statusLine = "no input file";
    return;
  }
  const ExportName name = OutputName(sources.currentInputFile, ".tlm");
  ExportWriter writer(name);
  if (!writer.Open(statusLine)) return;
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
  if (writer.Commit(statusLine)) statusLine = WrittenText(name, sources.currentInputFile);
}

void WriteMagExport(const ExportSources& sources, std::string& statusLine) {
  if (sources.currentInputFile.empty()) return;
  const ExportName name = OutputName(sources.currentInputFile, "_mag.csv");
  ExportWriter writer(name);
  if (!writer.Open(statusLine)) return;
  std::string& line = writer.Buffer();
  line += "timestamp;mag_x;mag_y;mag_z;f;dir";
  writer.EndLine();
  for (std::int64_t r = 1; r <= sources.records.RecordCount(); ++r) {
    const TelemetryRecord& record = sources.records.Slot(r);
    line += record.timestamp.View();
    for (int c = kMagnetometerX; c < kMagnetometerX + 3; ++c) {
      line += ';';
      sources.format.AppendAsText(line, record.values[c] / 1000);
    }
    line += ';';
    sources.format.AppendAsText(line, record.values[kFieldMagnitude] / 1000);
    line += ';';
    sources.format.AppendAsText(line, record.values[kHeadingChannel]);
    writer.EndLine();
  }
  writer.Commit(statusLine);
}

}  // namespace morvik
