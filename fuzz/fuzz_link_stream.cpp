// Any bytes as the stream of a live link (KISS or AGWPE), arriving in pieces of any size: the
// frames are those of the stream taken whole, each within the frame buffer, and the decoder takes
// them as the session does.
#include <cstdlib>
#include <vector>

#include "decoding/frame_decoder.h"
#include "decoding/timestamp_frame.h"
#include "link/link_deframer.h"

namespace {

class DecodedFrames final : public morvik::ArrivedFrameSink {
 public:
  void TakeArrived(morvik::ArrivedFrame frame) override {
    if (frame.bytes.empty() || frame.bytes.size() > morvik::kFrameBufferSize) std::abort();
    const morvik::TimestampFrame stamp(frame.time);
    decoder.Take({morvik::FrameOrigin::kKiss, stamp.Bytes(), {}, false});
    decoder.Take({morvik::FrameOrigin::kKiss, frame.bytes, {}, false});
    frames.push_back(std::move(frame.bytes));
  }
  morvik::FrameDecoder decoder;
  std::vector<std::vector<std::uint8_t>> frames;
};

std::vector<std::vector<std::uint8_t>> FramesOf(morvik::LinkKind kind,
                                                std::span<const std::uint8_t> stream,
                                                std::size_t piece) {
  DecodedFrames decoded;
  morvik::FrameTimes times(decoded, [] { return std::int64_t{1765659661}; });
  const auto deframer = morvik::MakeLinkDeframer(kind, times);
  while (!stream.empty()) {
    const std::size_t take = std::min(piece, stream.size());
    deframer->Feed(stream.first(take));
    stream = stream.subspan(take);
  }
  return std::move(decoded.frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const morvik::LinkKind kind =
      data[0] % 2 == 0 ? morvik::LinkKind::kKissTcp : morvik::LinkKind::kAgw;
  const std::size_t piece = 1 + data[0] / 2;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  if (FramesOf(kind, stream, piece) != FramesOf(kind, stream, stream.size() + 1)) std::abort();
  return 0;
}
