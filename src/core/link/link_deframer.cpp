#include "link/link_deframer.h"

#include <chrono>

#include "decoding/timestamp_frame.h"
#include "link/agw_deframer.h"

namespace morvik {

namespace {

class KissLinkDeframer final : public LinkDeframer {
 public:
  explicit KissLinkDeframer(FrameTimes& times) : times_(times) {}
  std::optional<std::string> Feed(std::span<const std::uint8_t> bytes) override {
    framer_.Feed(bytes, times_);
    return std::nullopt;
  }
  void Restart() override {
    framer_ = KissFramer();
    times_.Restart();
  }

 private:
  FrameTimes& times_;
  KissFramer framer_;
};

class AgwLinkDeframer final : public LinkDeframer {
 public:
  explicit AgwLinkDeframer(FrameTimes& times) : times_(times) {}
  std::optional<std::string> Feed(std::span<const std::uint8_t> bytes) override {
    return deframer_.Feed(bytes, times_);
  }
  void Restart() override {
    deframer_.Restart();
    times_.Restart();
  }

 private:
  FrameTimes& times_;
  AgwDeframer deframer_;
};

}  // namespace

std::int64_t SystemUtcSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void FrameTimes::TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) {
  if (IsTimestampFrame(kept)) {
    pendingStamp_ = PreciseStampedTime(kept);
    return;
  }
  if (fullLength > kept.size()) ++cutFrames_;
  ArrivedFrame frame{pendingStamp_ ? *pendingStamp_ : UtcTimeText(clock_()),
                     std::vector<std::uint8_t>(kept.begin(), kept.end())};
  pendingStamp_.reset();
  ++frames_;
  sink_.TakeArrived(std::move(frame));
}

// The deframer keeps times by reference, so times must outlive it.
std::unique_ptr<LinkDeframer> MakeLinkDeframer(LinkKind kind, FrameTimes& times) {
  if (kind == LinkKind::kAgw) return std::make_unique<AgwLinkDeframer>(times);
  return std::make_unique<KissLinkDeframer>(times);
}

}  // namespace morvik
