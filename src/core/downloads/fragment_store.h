// FragmentStore: every fragment frame taken in, in order of arrival, as the bytes of its AX.25
// frame (FrameBuffer 2 to FrameLength). All frames share one array, so a year of fragments is two
// allocations that grow, not one per frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morvik {

class FragmentStore {
 public:
  void Append(std::span<const std::uint8_t> ax25Frame) {
    starts_.push_back(bytes_.size());
    bytes_.insert(bytes_.end(), ax25Frame.begin(), ax25Frame.end());
  }
  void Clear() {
    bytes_.clear();
    starts_.clear();
  }
  std::size_t Size() const { return starts_.size(); }
  bool Empty() const { return starts_.empty(); }
  // Fragment i's frame; valid until the next Append or Clear.
  std::span<const std::uint8_t> Frame(std::size_t i) const {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
    return {bytes_.data() + starts_[i], end - starts_[i]};
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> starts_;
};

}  // namespace morvik
