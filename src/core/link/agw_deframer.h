// AGWPE, as software TNCs serve it on TCP. Every message is a 36-byte header and its data: port
// (1 byte), 3 reserved, kind (1), reserved (1), PID (1), reserved (1), call from (10), call to
// (10), data length (4, little-endian), user (4).
//
// The client asks for raw frames with one header of kind 'k', every other field 0; frames then
// come as kind 'K', whose data is one byte (port and KISS command) followed by the AX.25 frame
// without its checksum: a frame from its KISS command byte on. The data of every other kind is
// skipped by its length. A length above what Dire Wolf sends or takes (4,096 bytes) means the
// stream is not AGWPE (a KISS port, a web server): the deframer says so and takes nothing more
// until it is restarted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "decoding/frame_state.h"
#include "input/kiss_framer.h"

namespace morvik {

inline constexpr std::size_t kAgwHeaderLength = 36;
inline constexpr std::uint32_t kAgwLongestData = 4096;

// The request for raw frames, the only bytes the program ever sends to a TNC.
std::array<std::uint8_t, kAgwHeaderLength> AgwRawFramesRequest();

class AgwDeframer {
 public:
  // What makes the stream not AGWPE, once, when it is found.
  std::optional<std::string> Feed(std::span<const std::uint8_t> bytes, KissFrameSink& sink);
  void Restart() { *this = AgwDeframer(); }

 private:
  std::optional<std::string> HeaderComplete();

  std::array<std::uint8_t, kAgwHeaderLength> header_{};
  std::size_t headerLength_ = 0;
  bool rawFrame_ = false;
  std::uint64_t dataLeft_ = 0;  // of the message whose header is complete
  std::uint64_t dataLength_ = 0;
  bool notAgw_ = false;
  std::size_t kept_ = 0;  // bytes of a raw frame kept, at most the frame buffer's size
  std::array<std::uint8_t, kFrameBufferSize> frame_{};
};

}  // namespace morvik
