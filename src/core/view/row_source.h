// Rows the window shows of a list the session keeps (the beacon log, the dump, the catalogue, the
// alarms ...): read where they are, one at a time and only those in sight, never copied. The
// presenter stamps a new revision whenever the rows may have changed, so that a window asks for
// them again only then.
#pragma once

#include <cstdint>

namespace morvik {

template <typename RowType>
class RowSource {
 public:
  virtual std::int64_t Count() const = 0;
  // Row index, 0 to Count() - 1.
  virtual RowType Row(std::int64_t index) const = 0;

  std::uint64_t Revision() const { return revision_; }
  // The presenter's: the rows may have changed. A window holds the source as const.
  void Stamp() { ++revision_; }

 protected:
  RowSource() = default;
  RowSource(const RowSource&) = default;
  RowSource& operator=(const RowSource&) = default;
  ~RowSource() = default;

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace morvik
