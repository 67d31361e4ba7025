// The part of a received picture that missing bytes spoil, as a few rectangles: exact while the
// spoiled runs are few (the rows a gap in an uncompressed picture fills, with its partial first
// and last row), whole rows merged over the narrowest clean stretches once they are many, so that
// however scattered the spoiled pixels and however large the picture, there are never more than
// kMostSpoiledRects of them and hatching them costs at most that many fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvik {

inline constexpr std::size_t kMostSpoiledRects = 128;

struct PixelRect {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class SpoiledRegion {
 public:
  SpoiledRegion(std::int64_t width, std::int64_t height);

  // The pixels of rect, as far as they lie in the picture, in any order; a rect directly below
  // the one added last with its columns continues it.
  void Add(const PixelRect& rect);
  // Every pixel of the rows from y on.
  void AddRowsFrom(std::int64_t y);

  bool Empty() const { return rects_.empty(); }
  // Every pixel added lies in one of them; top to bottom, no two share a row, at most
  // kMostSpoiledRects.
  std::vector<PixelRect> Rects() const;

 private:
  // The rects as whole rows, merged until at most limit are left.
  std::vector<PixelRect> WholeRows(std::size_t limit) const;

  std::int64_t width_;
  std::int64_t height_;
  std::vector<PixelRect> rects_;
  // Whole rows already: more rects came than are kept exactly.
  bool coarse_ = false;
};

}  // namespace morvik
