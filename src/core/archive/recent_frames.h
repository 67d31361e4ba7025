// The frames an import made, kept in memory so that the import finds them by their bytes
// without asking the tables (which it asks only near the frames there were before it began).
//
// A frame is filed under its digest and every span of 65 seconds that its window (its
// receptions, widened by the merge window on both sides) covers; a reception looks in its own
// span only. Frames of the same bytes lie more than the window apart, so a span holds few of
// them, and a frame's filings grow with its spread, which needs receptions to grow: the cost is
// linear in the receptions, whatever they are.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvik {

// The time of a frame and the span of its receptions, or of one reception.
struct FrameTime {
  std::int64_t time = 0;
  bool precise = false;
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// The time of one frame made of two: the earliest precise time, else the earliest.
FrameTime Combined(const FrameTime& a, const FrameTime& b);

class RecentFrames {
 public:
  struct Frame {
    std::int64_t id = 0;
    FrameTime time;
    std::uint64_t hash = 0;  // of its bytes, to pass over other bytes of the same digest
    bool gone = false;
  };

  // Forgets every frame. storedTimes: the earliest and latest time of the frames in the
  // archive now, which the tables are asked about.
  void Start(std::optional<std::pair<std::int64_t, std::int64_t>> storedTimes, std::int64_t window);
  const std::optional<std::pair<std::int64_t, std::int64_t>>& StoredTimes() const {
    return storedTimes_;
  }
  std::size_t Size() const { return frames_.size(); }

  // Frame ids grow: a frame is added with an id at least that of every one before (the same
  // only after the frame of that id was removed).
  void Add(const Frame& frame, std::int64_t digest);
  // No-ops for a frame not kept here.
  void Update(std::int64_t id, std::int64_t digest, const FrameTime& time);
  void Remove(std::int64_t id);

  // The frames of this digest and hash whose window holds time.
  template <typename Take>
  void ForEachNear(std::int64_t digest, std::uint64_t hash, std::int64_t time, Take&& take) const {
    const auto [first, last] = filed_.equal_range(Key(digest, time >> kSpanShift));
    for (auto at = first; at != last; ++at) {
      const Frame& frame = frames_[at->second];
      if (frame.gone || frame.hash != hash) continue;
      if (time < frame.time.first - window_ || time > frame.time.last + window_) continue;
      take(frame);
    }
  }

 private:
  static constexpr int kSpanShift = 16;  // 65.5 seconds

  static std::uint64_t Key(std::int64_t digest, std::int64_t span) {
    return static_cast<std::uint64_t>(digest) << 32 ^ static_cast<std::uint64_t>(span);
  }
  // Files the frame at index under the spans from first to last.
  void File(std::size_t index, std::int64_t digest, std::int64_t firstSpan, std::int64_t lastSpan);
  Frame* Find(std::int64_t id);

  std::optional<std::pair<std::int64_t, std::int64_t>> storedTimes_;
  std::int64_t window_ = 0;
  std::vector<Frame> frames_;  // by id
  std::unordered_multimap<std::uint64_t, std::uint32_t> filed_;
};

}  // namespace morvik
