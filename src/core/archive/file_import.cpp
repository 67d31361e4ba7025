#include "archive/file_import.h"

#include "archive/reception_time.h"
#include "archive/satellite_frames.h"
#include "decoding/timestamp_frame.h"
#include "input/input_kind.h"
#include "input/kiss_file_reader.h"
#include "input/satnogs_reader.h"
#include "io/file_start.h"

namespace morvik {

namespace {

// The frames of a KISS capture, each at the time of the timestamp frame before it.
class KissReceptions final : public FrameSink {
 public:
  KissReceptions(ArchiveImport& import, std::string_view station, std::string_view source,
                 FileImportReport& report)
      : import_(import), station_(station), source_(source), report_(report) {}

  void TakeFrame(const ReceivedFrame& frame) override {
    if (IsTimestampFrame(frame.bytes)) {
      time_ = StampReceptionTime(frame.bytes);
      return;
    }
    const auto ax25 = SatelliteAx25OfKiss(frame.bytes);
    if (ax25.empty()) {
      ++report_.otherFrames;
    } else if (!time_) {
      ++report_.withoutTime;
    } else {
      ++report_.frames;
      import_.Take(ax25, station_, *time_, source_);
    }
  }

 private:
  ArchiveImport& import_;
  std::string_view station_;
  std::string_view source_;
  FileImportReport& report_;
  std::optional<ReceptionTime> time_;
};

// The accepted lines of a SatNOGS export, at their own times.
class SatnogsCsvReceptions final : public FrameSink {
 public:
  SatnogsCsvReceptions(ArchiveImport& import, std::string_view station, std::string_view source,
                       FileImportReport& report)
      : import_(import), station_(station), source_(source), report_(report) {}

  void TakeFrame(const ReceivedFrame& frame) override {
    if (frame.rejected) {
      ++report_.otherFrames;
    } else if (const auto time = ReadReceptionTime(frame.timestamp)) {
      ++report_.frames;
      import_.Take(frame.bytes, station_, *time, source_);
    } else {
      ++report_.withoutTime;
    }
  }

 private:
  ArchiveImport& import_;
  std::string_view station_;
  std::string_view source_;
  FileImportReport& report_;
};

// The results of SatNOGS JSON, each heard by its observer.
class JsonReceptions final : public SatnogsTelemetrySink {
 public:
  JsonReceptions(ArchiveImport& import, const std::optional<std::string>& station,
                 std::string_view source, FileImportReport& report)
      : import_(import), station_(station), source_(source), report_(report) {}

  void TakeTelemetry(const SatnogsTelemetry& telemetry) override {
    if (!HasSatelliteHeader(telemetry.frame)) {
      ++report_.otherFrames;
      return;
    }
    std::string_view station = telemetry.observer.empty() ? kSatnogsStation : telemetry.observer;
    if (station_) station = *station_;
    ++report_.frames;
    import_.Take(telemetry.frame, station, telemetry.time, source_);
  }

 private:
  ArchiveImport& import_;
  const std::optional<std::string>& station_;
  std::string_view source_;
  FileImportReport& report_;
};

void NoteJsonReading(const SatnogsJsonReading& reading, FileImportReport& report) {
  if (reading.skipped > 0) {
    std::string note = std::to_string(reading.skipped) +
                       (reading.skipped == 1 ? " result was" : " results were") + " skipped: ";
    for (std::size_t i = 0; i < reading.skippedReasons.size(); ++i) {
      if (i > 0) note += "; ";
      note += reading.skippedReasons[i];
    }
    if (reading.skipped > static_cast<std::int64_t>(reading.skippedReasons.size())) note += "; ...";
    report.notes.push_back(std::move(note));
  }
  if (reading.cutFrames > 0) {
    report.notes.push_back(std::to_string(reading.cutFrames) +
                           (reading.cutFrames == 1 ? " frame had" : " frames had") + " more than " +
                           std::to_string(kMostSatnogsFrameBytes) + " bytes; only the first " +
                           std::to_string(kMostSatnogsFrameBytes) + " of each were kept");
  }
}

// Reads the JSON twice: once to check it whole, once to take its results.
bool ImportJson(const std::string& path, const ArchiveImportOptions& options, ArchiveImport& import,
                FileImportReport& report, WorkProgress& progress) {
  const SatnogsJsonReading check = ReadSatnogsJson(path, nullptr, progress, options.jsonBounds);
  if (check.fileError) {
    report.readProblems.push_back({path, *check.fileError});
    return false;
  }
  if (check.refused) {
    report.refused = "nothing of it was imported: " + *check.refused;
    return false;
  }
  JsonReceptions receptions(import, options.station, path, report);
  const SatnogsJsonReading reading =
      ReadSatnogsJson(path, &receptions, progress, options.jsonBounds);
  if (!reading.Taken()) {
    report.refused = "it changed while it was imported; importing it again completes it";
    return false;
  }
  NoteJsonReading(reading, report);
  return true;
}

// Problems that leave the file read to its end: frames cut to the frame buffer.
bool ReadToTheEnd(const ReadProblems& problems) {
  for (const ReadProblem& problem : problems) {
    if (problem.error.number != EMSGSIZE) return false;
  }
  return true;
}

}  // namespace

std::optional<ArchiveFileKind> ArchiveKindOf(std::string_view firstBytes) {
  std::string_view rest = firstBytes;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  const std::size_t first = rest.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && (rest[first] == '{' || rest[first] == '[')) {
    return ArchiveFileKind::kSatnogsJson;
  }
  switch (DetectInputKind(firstBytes)) {
    case InputKind::kKiss:
      return ArchiveFileKind::kKiss;
    case InputKind::kSatnogs:
      return ArchiveFileKind::kSatnogsCsv;
    case InputKind::kContinuum:
    case InputKind::kUnknown:
      break;
  }
  return std::nullopt;
}

FileImportReport ImportFile(Archive& archive, const std::string& path,
                            const ArchiveImportOptions& options, WorkProgress& progress) {
  FileImportReport report;
  report.path = path;
  const FileStart start = ReadFileStart(path, kKindProbeBytes);
  if (start.problem) {
    report.readProblems.push_back({path, IoError{ENOENT, *start.problem}, false});
    return report;
  }
  report.kind = ArchiveKindOf(start.bytes);
  if (!report.kind) {
    report.refused = "it is neither a KISS capture, a SatNOGS export nor SatNOGS telemetry as JSON";
    return report;
  }
  auto digest = DigestOfFile(path);
  if (auto* error = std::get_if<IoError>(&digest)) {
    report.readProblems.push_back({path, std::move(*error), false});
    return report;
  }
  auto imported = archive.WasImported(std::get<ContentDigest>(digest));
  if (auto* problem = std::get_if<ArchiveProblem>(&imported)) {
    report.problem = std::move(*problem);
    return report;
  }
  if (std::get<bool>(imported)) {
    report.alreadyImported = true;
    return report;
  }

  ArchiveImport import(archive, options.batchReceptions);
  if (options.committed) import.OnCommit(options.committed);
  bool whole = false;
  switch (*report.kind) {
    case ArchiveFileKind::kKiss: {
      const std::string station = options.station.value_or(options.ownStation);
      KissReceptions receptions(import, station, path, report);
      report.readProblems = ReadKissFile(path, receptions, progress);
      whole = ReadToTheEnd(report.readProblems);
      break;
    }
    case ArchiveFileKind::kSatnogsCsv: {
      SatnogsTally tally;
      const std::string station = options.station.value_or(std::string(kSatnogsStation));
      SatnogsCsvReceptions receptions(import, station, path, report);
      report.readProblems = ReadSatnogsCsv(path, receptions, tally, progress);
      whole = ReadToTheEnd(report.readProblems);
      break;
    }
    case ArchiveFileKind::kSatnogsJson:
      whole = ImportJson(path, options, import, report, progress);
      break;
  }
  import.Finish(whole ? &std::get<ContentDigest>(digest) : nullptr, path);
  report.added = import.Added();
  report.problem = import.Problem();
  report.completed = whole && !report.problem;
  return report;
}

}  // namespace morvik
