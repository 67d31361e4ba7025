// The revision of a part of the window model (or of a row source) that a widget rendered last:
// the widget renders the part again only when the presenter has stamped it since.
#pragma once

#include <cstdint>
#include <optional>

namespace morvik::gui {

class RenderedRevision {
 public:
  // True when revision differs from the one rendered last, or nothing was rendered yet; it counts
  // as rendered from now on.
  bool Moved(std::uint64_t revision) {
    if (rendered_ == revision) return false;
    rendered_ = revision;
    return true;
  }

 private:
  std::optional<std::uint64_t> rendered_;
};

}  // namespace morvik::gui
