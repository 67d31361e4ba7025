#include "downloads/spoiled_region.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace morvik {

namespace {

// Rects kept exactly before they are brought down to whole rows: merging in steps keeps the
// work linear in the rects added and the memory bounded.
constexpr std::size_t kKeptBeforeMerging = 4 * kMostSpoiledRects;

using Span = std::pair<std::int64_t, std::int64_t>;  // first, end

// start to start + length as far as it lies within 0 to limit; none when nothing does. Written
// so that no value of start and length overflows.
std::optional<Span> Within(std::int64_t start, std::int64_t length, std::int64_t limit) {
  if (length <= 0) return std::nullopt;
  if (start < 0) {
    length += start;  // signs differ: no overflow
    start = 0;
    if (length <= 0) return std::nullopt;
  }
  if (start >= limit) return std::nullopt;
  return Span{start, length > limit - start ? limit : start + length};
}

bool SameColumns(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.width == b.width;
}

}  // namespace

SpoiledRegion::SpoiledRegion(std::int64_t width, std::int64_t height)
    : width_(std::max<std::int64_t>(width, 0)), height_(std::max<std::int64_t>(height, 0)) {}

void SpoiledRegion::Add(const PixelRect& rect) {
  const std::optional<Span> columns = Within(rect.x, rect.width, width_);
  const std::optional<Span> rows = Within(rect.y, rect.height, height_);
  if (!columns || !rows) return;
  PixelRect clipped{columns->first, rows->first, columns->second - columns->first,
                    rows->second - rows->first};
  if (coarse_) {
    clipped.x = 0;
    clipped.width = width_;
  }
  if (!rects_.empty()) {
    PixelRect& last = rects_.back();
    if (SameColumns(last, clipped) && last.y + last.height == clipped.y) {
      last.height += clipped.height;
      return;
    }
  }
  rects_.push_back(clipped);
  if (rects_.size() > kKeptBeforeMerging) {
    rects_ = WholeRows(kMostSpoiledRects);
    coarse_ = true;
  }
}

void SpoiledRegion::AddRowsFrom(std::int64_t y) {
  y = std::max<std::int64_t>(y, 0);
  Add({0, y, width_, height_ - y});
}

std::vector<PixelRect> SpoiledRegion::Rects() const {
  if (coarse_) return WholeRows(kMostSpoiledRects);
  std::vector<PixelRect> sorted = rects_;
  std::sort(sorted.begin(), sorted.end(),
            [](const PixelRect& a, const PixelRect& b) { return a.y < b.y; });
  std::vector<PixelRect> exact;
  for (const PixelRect& rect : sorted) {
    if (!exact.empty()) {
      PixelRect& last = exact.back();
      if (last.y + last.height > rect.y) return WholeRows(kMostSpoiledRects);  // rows shared
      if (SameColumns(last, rect) && last.y + last.height == rect.y) {
        last.height += rect.height;
        continue;
      }
    }
    exact.push_back(rect);
  }
  if (exact.size() > kMostSpoiledRects) return WholeRows(kMostSpoiledRects);
  return exact;
}

std::vector<PixelRect> SpoiledRegion::WholeRows(std::size_t limit) const {
  std::vector<Span> rows;
  rows.reserve(rects_.size());
  for (const PixelRect& rect : rects_) rows.emplace_back(rect.y, rect.y + rect.height);
  std::sort(rows.begin(), rows.end());
  std::vector<Span> joined;
  for (const Span& row : rows) {
    if (!joined.empty() && row.first <= joined.back().second)
      joined.back().second = std::max(joined.back().second, row.second);
    else
      joined.push_back(row);
  }
  // Too many bands: the limit - 1 widest clean stretches between them stay, the others are
  // hatched over.
  std::vector<bool> keepsApart(joined.size(), true);
  if (joined.size() > limit) {
    std::vector<std::size_t> stretches(joined.size() - 1);
    std::iota(stretches.begin(), stretches.end(), 0);
    const auto width = [&joined](std::size_t i) { return joined[i + 1].first - joined[i].second; };
    const auto kept = stretches.begin() + static_cast<std::ptrdiff_t>(limit - 1);
    std::nth_element(stretches.begin(), kept, stretches.end(), [&](std::size_t a, std::size_t b) {
      return width(a) != width(b) ? width(a) > width(b) : a < b;
    });
    std::fill(keepsApart.begin(), keepsApart.end(), false);
    for (auto it = stretches.begin(); it != kept; ++it) keepsApart[*it] = true;
  }
  std::vector<PixelRect> bands;
  std::int64_t first = joined.empty() ? 0 : joined.front().first;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (i + 1 < joined.size() && !keepsApart[i]) continue;
    bands.push_back({0, first, width_, joined[i].second - first});
    if (i + 1 < joined.size()) first = joined[i + 1].first;
  }
  return bands;
}

}  // namespace morvik
