// Cutting the byte stream of a live link into frames, each from its KISS command byte on, and
// giving every frame its time.
//
// A timestamp frame (command 9) sets the time of the next frame and is not handed on; a frame
// with no stamp since the frame before it gets the UTC time of its arrival. Bytes arrive in any
// pieces; the deframer keeps its state between them. After a drop the link restarts it: a frame
// or a stamp cut by the drop is discarded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "decoding/timestamp_text.h"
#include "input/kiss_framer.h"
#include "link/arrived_frame.h"
#include "text/link_url.h"

namespace morvik {

// Seconds since 1970-01-01 UTC, now.
using UtcClock = std::function<std::int64_t()>;
std::int64_t SystemUtcSeconds();

// Gives the frames of a deframer their times.
class FrameTimes final : public KissFrameSink {
 public:
  FrameTimes(ArrivedFrameSink& sink, UtcClock clock) : sink_(sink), clock_(std::move(clock)) {}

  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) override;
  void Restart() { pendingStamp_.reset(); }

  // Frames handed on (timestamp frames not counted).
  std::int64_t Frames() const { return frames_; }
  // Frames longer than the frame buffer, cut to its size.
  std::int64_t CutFrames() const { return cutFrames_; }

 private:
  ArrivedFrameSink& sink_;
  UtcClock clock_;
  std::optional<TimestampText> pendingStamp_;
  std::int64_t frames_ = 0;
  std::int64_t cutFrames_ = 0;
};

class LinkDeframer {
 public:
  virtual ~LinkDeframer() = default;
  // What makes the stream not of the link's kind, when it is found: the link drops the
  // connection and tries again.
  virtual std::optional<std::string> Feed(std::span<const std::uint8_t> bytes) = 0;
  // The link dropped: whatever was being collected is discarded.
  virtual void Restart() = 0;
};

// The deframer of a kind of link (KISS for TCP and serial, AGWPE), handing frames to times.
std::unique_ptr<LinkDeframer> MakeLinkDeframer(LinkKind kind, FrameTimes& times);

}  // namespace morvik
