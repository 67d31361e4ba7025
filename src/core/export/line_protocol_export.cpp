#include "export/line_protocol_export.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "export/export_file.h"
#include "io/file_start.h"
#include "io/ordered_chunks.h"

namespace morvik {

namespace {

// Records per chunk of the file, made on two threads.
constexpr std::int64_t kChunkRecords = 4096;

// What every earlier export of this kind begins with: a point of either measurement, or nothing
// at all when it had no point.
bool IsEarlierLineProtocolExport(const std::string& path) {
  const std::string satellite =
      "," + std::string(kSatelliteTag) + "=" + std::string(kSatelliteName) + ",";
  for (const std::string_view measurement : {kTelemetryMeasurement, kBeaconMeasurement}) {
    if (RegularFileStartsWith(path, std::string(measurement) + satellite)) return true;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)) &&
         std::filesystem::file_size(path, ec) == 0 && !ec;
}

// As ChooseExportTarget, with the earlier export told by its first point.
ExportTarget ChooseTarget(const std::string& currentInputFile) {
  const auto occupied = [](const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
    return type != std::filesystem::file_type::not_found &&
           type != std::filesystem::file_type::none;
  };
  ExportTarget target{OutputName(currentInputFile, ".lp"), false};
  if (occupied(target.name.path) && !IsEarlierLineProtocolExport(target.name.path) &&
      !target.name.renamedAwayFromInput) {
    target.name.keptOtherFile = target.name.path;
    target.name.path = KeepingName(target.name.path);
  }
  target.replacesEarlierExport =
      occupied(target.name.path) && IsEarlierLineProtocolExport(target.name.path);
  return target;
}

}  // namespace

std::optional<LineProtocolWritten> WriteLineProtocolExport(const std::string& currentInputFile,
                                                           const LineProtocolSources& sources) {
  if (currentInputFile.empty()) return std::nullopt;
  const LineProtocol lines(sources);
  LineProtocolWritten result;
  result.written = WriteExportFile(ChooseTarget(currentInputFile), [&](OutputFile& file) {
    const std::int64_t count = lines.RecordCount();
    const std::int64_t chunks = (count + kChunkRecords - 1) / kChunkRecords;
    // Each chunk counts its own records without time, so the two threads share nothing.
    std::vector<std::int64_t> withoutTime(static_cast<std::size_t>(chunks), 0);
    WriteChunksInOrder(file, chunks, [&](std::int64_t chunk, ChunkText& text) {
      const std::int64_t first = chunk * kChunkRecords + 1;
      const std::int64_t last = std::min(count, first + kChunkRecords - 1);
      for (std::int64_t r = first; r <= last; ++r) {
        if (!lines.AppendRecord(text, r)) ++withoutTime[static_cast<std::size_t>(chunk)];
      }
    });
    for (const std::int64_t left : withoutTime) result.counts.recordsWithoutTime += left;
    result.counts.telemetryPoints = count - result.counts.recordsWithoutTime;
    std::string beacons;
    for (std::int64_t i = 0; i < lines.BeaconCount(); ++i) {
      if (lines.AppendBeacon(beacons, i)) {
        ++result.counts.beaconPoints;
      } else {
        ++result.counts.beaconsWithoutTime;
      }
    }
    file.Write(beacons);
  });
  return result;
}

}  // namespace morvik
