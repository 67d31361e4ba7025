// Any bytes as SatNOGS database JSON: the reader checks the document and hands over its
// results, within its bounds; what it hands over is what it counts.
#include <cstdlib>

#include "archive/satnogs_json_reader.h"
#include "fuzz_session.h"

namespace {

class CountingSink final : public morvik::SatnogsTelemetrySink {
 public:
  void TakeTelemetry(const morvik::SatnogsTelemetry& telemetry) override {
    if (telemetry.frame.empty() || telemetry.frame.size() > morvik::kMostSatnogsFrameBytes) {
      std::abort();
    }
    ++taken;
  }
  std::int64_t taken = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SatnogsJsonBounds bounds;
  bounds.mostDepth = 8;
  bounds.mostResults = 1000;
  bounds.mostTextLength = 4096;
  CountingSink sink;
  const auto reading = ReadSatnogsJsonText(text, &sink, bounds);
  const auto checked = ReadSatnogsJsonText(text, nullptr, bounds);
  if (reading.Taken() != checked.Taken() || reading.results != checked.results) std::abort();
  if (reading.Taken() && reading.results != sink.taken) std::abort();
  return 0;
}
