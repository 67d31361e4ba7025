// ReadSatnogsJson: telemetry of the SatNOGS database API as JSON, a page
// {"next": ..., "previous": ..., "results": [...]} or a bare array of results. Each result names
// its "frame" (the AX.25 frame as hex digits), its "timestamp", and optionally its "observer",
// "station_id", "observation_id" and "app_source"; other members are passed over.
//
// The document is read as a stream (nlohmann-json's SAX parser) within bounds: the file's size,
// the depth of nesting, the number of results and the length of every text and number. A
// document that breaks one, is not JSON or is not such a page is refused as a whole, and its
// reading says why. A result that is not what a result must be (no frame, a frame that is not
// hex digits, a time that is none, a member of the wrong type) is skipped and counted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/reception.h"
#include "io/io_error.h"
#include "seams/work_progress.h"

namespace morvik {

struct SatnogsTelemetry {
  std::span<const std::uint8_t> frame;  // at most kMostSatnogsFrameBytes
  ReceptionTime time;
  std::string_view observer;  // empty when the result names none
  std::optional<std::int64_t> stationId;
  std::optional<std::int64_t> observationId;
  std::string_view appSource;
};

class SatnogsTelemetrySink {
 public:
  virtual ~SatnogsTelemetrySink() = default;
  virtual void TakeTelemetry(const SatnogsTelemetry& telemetry) = 0;
};

// What the frame buffer holds from the first address byte on; longer frames are cut.
inline constexpr std::size_t kMostSatnogsFrameBytes = 511;

struct SatnogsJsonBounds {
  std::uint64_t mostBytes = std::uint64_t{1} << 30;
  std::size_t mostDepth = 32;
  std::int64_t mostResults = 10'000'000;
  std::size_t mostTextLength = 64 * 1024;  // characters of a text or a number as written
};

struct SatnogsJsonReading {
  // The file cannot be opened or read, or is larger than the bounds allow.
  std::optional<IoError> fileError;
  // Why the document was refused as a whole. Results handed over before the reason was found
  // must not be kept: read once without a sink to check, then once more to take.
  std::optional<std::string> refused;
  std::int64_t results = 0;  // handed over (or, without a sink, found good)
  std::int64_t skipped = 0;
  std::vector<std::string> skippedReasons;  // the first kMostReasons
  std::int64_t cutFrames = 0;               // longer than kMostSatnogsFrameBytes
  std::optional<std::string> next;          // the page's links, when given as texts
  std::optional<std::string> previous;

  static constexpr std::size_t kMostReasons = 10;
  bool Taken() const { return !fileError && !refused; }
};

// sink may be null: the document is checked and its results counted.
SatnogsJsonReading ReadSatnogsJson(const std::string& path, SatnogsTelemetrySink* sink,
                                   WorkProgress& progress, const SatnogsJsonBounds& bounds = {});
SatnogsJsonReading ReadSatnogsJsonText(std::string_view text, SatnogsTelemetrySink* sink,
                                       const SatnogsJsonBounds& bounds = {});

}  // namespace morvik
