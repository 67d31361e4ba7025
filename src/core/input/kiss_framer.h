// KISS framing (K. Chepponis and P. Karn, "The KISS TNC: A simple Host-to-TNC communications
// protocol", 1987): FEND (C0) delimits frames, FESC (DB) escapes; FESC TFEND (DC) stands for a
// FEND byte and FESC TFESC (DD) for an FESC byte.
//
// Every FEND ends the frame being collected and opens the next, so neighbouring frames may share
// one FEND and FEND FEND is an empty frame, which is not a frame at all. Bytes before the first
// FEND are noise and discarded; input that ends inside a frame still yields it. An FESC followed
// by any other byte is kept as it is, and that byte is examined as usual. The framer keeps its
// state between calls, so a frame may arrive in any number of pieces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decoding/frame_state.h"

namespace morvik {

inline constexpr std::uint8_t kFend = 0xC0;
inline constexpr std::uint8_t kFesc = 0xDB;
inline constexpr std::uint8_t kTfend = 0xDC;
inline constexpr std::uint8_t kTfesc = 0xDD;

class KissFrameSink {
 public:
  virtual ~KissFrameSink() = default;
  // A frame's unescaped bytes, command byte first, at most kFrameBufferSize of them;
  // fullLength counts every unescaped byte, also those beyond what was kept.
  virtual void TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) = 0;
};

class KissFramer {
 public:
  void Feed(std::span<const std::uint8_t> bytes, KissFrameSink& sink);
  // The input has ended: a frame it ended inside is handed over.
  void Finish(KissFrameSink& sink);

 private:
  void Append(std::uint8_t byte) {
    if (length_ < frame_.size()) frame_[length_] = byte;
    ++length_;
  }
  void Append(const std::uint8_t* bytes, std::size_t count);
  void EndFrame(KissFrameSink& sink);

  bool seenFirstFend_ = false;
  bool pendingEscape_ = false;
  std::size_t length_ = 0;
  std::array<std::uint8_t, kFrameBufferSize> frame_{};
};

// The framing undone: FEND, the frame with every FEND and FESC escaped, FEND.
void AppendKissFrame(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& out);

}  // namespace morvik
