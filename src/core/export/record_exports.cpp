#include "export/record_exports.h"

#include <algorithm>

#include "export/export_target.h"
#include "io/ordered_chunks.h"
#include "io/output_file.h"
#include "text/pad_right.h"
#include "text/program_info.h"
#include "view/orbit_channels.h"

namespace morvik {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMagHeader = "timestamp;mag_x;mag_y;mag_z;f;dir";
constexpr std::string_view kAlarmsHeader =
    "first record;last record;first time;last time;channel;name;level;worst;bound;bound value;"
    "level from record;level from time";
// 1,048,576 bytes, compared only at line ends, so the buffer can pass it by part of a line.
constexpr std::size_t kFlushSize = 1 << 20;
// Records per chunk of the CSV export.
constexpr std::int64_t kChunkRecords = 4096;

// An export being written beside the input file: its text is collected and handed to the file in
// large pieces.
class ExportWriter {
 public:
  explicit ExportWriter(const ExportTarget& target)
      : written_{target.name, std::nullopt},
        file_(target.name.path),
        replace_(target.replacesEarlierExport) {}

  // False when the file cannot be opened; Finish tells why.
  bool Open() {
    // The error stays in written_, which is how Finish knows to neither flush nor commit.
    written_.error = file_.Open();
    return !written_.error;
  }
  // The reference may be kept across EndLine: a flush empties this same string and does not
  // exchange it.
  std::string& Buffer() { return buffer_; }
  void EndLine() {
    buffer_ += kLineEnd;
    if (buffer_.size() >= kFlushSize) Flush();
  }
  // The file itself, for text made elsewhere, once the collected text is in it.
  OutputFile& File() {
    // Without this flush the first line, still in the buffer, would land after the text written
    // directly.
    Flush();
    return file_;
  }
  // Completes the file (one that could not be opened stays so): what was written, or why not.
  ExportWritten Finish() {
    if (!written_.error) {
      // The last lines seldom reach kFlushSize, so they are still in the buffer and must go out
      // before the commit.
      Flush();
      written_.error = file_.Commit(replace_);
    }
    return written_;
  }

 private:
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

  ExportWritten written_;
  OutputFile file_;
  bool replace_;
  std::string buffer_;
};

// Every export: named with suffix beside the input file, its first line (which tells an earlier
// export of its kind, export_target.h) and then what writeRest adds; none without an input file to
// name it after.
template <typename WriteRest>
std::optional<ExportWritten> WriteExport(const std::string& currentInputFile,
                                         std::string_view suffix, std::string_view firstLine,
                                         WriteRest&& writeRest) {
  if (currentInputFile.empty()) return std::nullopt;
  // The line end is added here because the target is compared with the first line as it stands in
  // the file; this text and what the next lines write must stay byte for byte the same.
  ExportWriter writer(
      ChooseExportTarget(currentInputFile, suffix, std::string(firstLine) + std::string(kLineEnd)));
  if (writer.Open()) {
    writer.Buffer() += firstLine;
    writer.EndLine();
    writeRest(writer);
  }
  // Reached after a failed open too, and then returns the error of that open.
  return writer.Finish();
}

// The version is part of the first line, so a report written by another version does not count as
// an earlier export and is kept.
std::string TlmTitle() {
  return std::string(kApplicationTitle) + ", version " + std::string(kProgramVersion);
}

}  // namespace

std::optional<ExportWritten> WriteCsvExport(const ExportSources& sources) {
  const OrbitTrack* orbit = ActiveTrack(sources.orbit);
  // Channel 44 has a column while the orbit gives it values.
  const int columns = orbit != nullptr ? kChannelCount : kRecordValueCount;
  std::string names;
  for (int c = 0; c < columns; ++c) {
    names += sources.channels.nameLabels[c];
    names += ';';
  }
  return WriteExport(
      sources.currentInputFile, ".csv", names, [&sources, orbit, columns](ExportWriter& writer) {
        // The value lines of kChunkRecords records at a time, made on two threads.
        const std::size_t longestLine =
            static_cast<std::size_t>(columns) * (NumberFormat::kMaxFixed2Chars + 1) +
            kLineEnd.size();
        const RecordStore& records = sources.records;
        const NumberFormat& format = sources.format;
        const std::int64_t count = records.RecordCount();
        WriteChunksInOrder(
            writer.File(), (count + kChunkRecords - 1) / kChunkRecords,
            [&records, &format, orbit, count, longestLine](std::int64_t chunk, ChunkText& text) {
              const std::int64_t first = chunk * kChunkRecords + 1;
              const std::int64_t last = std::min(count, first + kChunkRecords - 1);
              for (std::int64_t r = first; r <= last; ++r) {
                char* p = text.Room(longestLine);
                auto values = records.Record(r).values;
                const std::optional<TrackPoint> point =
                    orbit != nullptr ? orbit->At(r) : std::nullopt;
                if (point) {
                  values[kAzimuthChannel] = point->azimuth;
                  values[kElevationChannel] = point->elevation;
                }
                for (const double value : values) {
                  p = format.WriteFixed2(p, value);
                  *p++ = ';';
                }
                if (orbit != nullptr) {
                  if (point) p = format.WriteFixed2(p, point->illumination);
                  *p++ = ';';
                }
                *p++ = '\r';
                *p++ = '\n';
                text.EndAt(p);
              }
            });
      });
}

std::optional<ExportWritten> WriteTlmExport(const ExportSources& sources) {
  return WriteExport(
      sources.currentInputFile, ".tlm", TlmTitle(), [&sources](ExportWriter& writer) {
        const ChannelRows& rows = sources.channels;
        std::string& text = writer.Buffer();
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
        // The orbit's illumination, where the window shows one.
        if (ActiveTrack(sources.orbit) != nullptr &&
            !rows.valueBoxes[kIlluminationChannel].empty()) {
          text += PadRight(rows.nameLabels[kIlluminationChannel], 32) +
                  PadRight(rows.valueBoxes[kIlluminationChannel], 10) +
                  rows.unitLabels[kIlluminationChannel];
          writer.EndLine();
        }
      });
}

std::optional<ExportWritten> WriteMagExport(const ExportSources& sources) {
  return WriteExport(
      sources.currentInputFile, "_mag.csv", kMagHeader, [&sources](ExportWriter& writer) {
        std::string& line = writer.Buffer();
        for (std::int64_t r = 1; r <= sources.records.RecordCount(); ++r) {
          const TelemetryRecord record = sources.records.Record(r);
          line += record.timestamp.View();
          // The three axes are read as neighbouring channels starting at kMagnetometerXChannel.
          // They and the field are divided by 1000, so a stored 25000 is written as 25; the
          // heading is written undivided.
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
      });
}

std::optional<ExportWritten> WriteAlarmExport(const ExportSources& sources,
                                              const std::vector<Alarm>& alarms) {
  return WriteExport(sources.currentInputFile, "_alarms.csv", kAlarmsHeader,
                     [&sources, &alarms](ExportWriter& writer) {
                       std::string& line = writer.Buffer();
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
                         line += alarm.level == AlarmLevel::kChanged ? "previous value"
                                                                     : LimitBoundText(alarm.bound);
                         line += ';';
                         sources.format.AppendAsText(line, alarm.limit);
                         line += ';';
                         AppendInteger(line, alarm.levelFrom);
                         line += ';';
                         line += alarm.levelFromTime.View();
                         writer.EndLine();
                       }
                     });
}

}  // namespace morvik
