/*
 * Keeps a file's bytes and gaps up to date while its fragments come in. Take reads the frames
 * added since the last call, settles on one fragment for each number and copies it to its offset,
 * then has the gaps worked out anew if anything changed. BytesArrived answers questions about a
 * byte range from such a gap list.
 */
#include "downloads/received_file.h"

#include <algorithm>

#include "downloads/fragment_frame.h"
#include "text/number_format.h"

namespace morvik {

std::size_t FragmentNumberOf(const FileFragment& fragment) {
  // At most three digits: below kFirstUnnumberedFragment.
  return static_cast<std::size_t>(ReadDecimalNumber(fragment.number));
}

// The later members are computed from size_ and fragmentCount_, so the order of declaration in the
// class matters. Before any frame is taken the bytes are zeros and the whole file is one gap: 500
// bytes give three places and the gap 0-499.
ReceivedFile::ReceivedFile(FileId id, std::uint32_t announcedSize)
    : id_(id),
      size_(announcedSize),
      fragmentCount_((size_ + kFragmentBytes - 1) / kFragmentBytes),
      chosen_(static_cast<std::size_t>(std::min(fragmentCount_, kFirstUnnumberedFragment))),
      bytes_(static_cast<std::size_t>(std::min(size_, kFirstUnnumberedFragment * kFragmentBytes))) {
  FindGaps();
}

// Resumes at framesTaken_, so each call must get the same store, with its earlier frames still in
// place.
bool ReceivedFile::Take(const FragmentStore& store) {
  bool changed = false;
  for (; framesTaken_ < store.Size(); ++framesTaken_) {
    const auto frame = store.Frame(framesTaken_);
    const auto id = StoredFileId(frame);
    if (!id || *id != id_) continue;
    FileFragment fragment{StoredFragmentNumber(frame), {}};
    if (fragment.number == kHeaderFragmentNumber) continue;
    // Set before the size test, so that a fragment beyond the announced size counts too.
    anyFragment_ = true;
    const std::size_t n = FragmentNumberOf(fragment);
    if (n >= chosen_.size()) continue;  // beyond the announced size
    const auto payload = StoredPayload(frame);
    fragment.payload.assign(payload.begin(), payload.end());
    // The first of a number's fragments in FileFragments order, whatever order they came in.
    std::optional<FileFragment>& chosen = chosen_[n];
    // An equal fragment sent again is passed over and does not count as a change.
    if (chosen && !(fragment < *chosen)) continue;
    chosen = std::move(fragment);
    // Reads chosen_[n], so it has to follow the assignment.
    PlaceFragment(n);
    changed = true;
  }
  if (changed) FindGaps();
  return changed;
}

void ReceivedFile::PlaceFragment(std::size_t n) {
  const std::size_t first = n * static_cast<std::size_t>(kFragmentBytes);
  const std::size_t length = std::min<std::size_t>(kFragmentBytes, bytes_.size() - first);
  const std::vector<std::uint8_t>& payload = chosen_[n]->payload;
  const std::size_t delivered = std::min(length, payload.size());
  std::copy_n(payload.begin(), delivered, bytes_.begin() + static_cast<std::ptrdiff_t>(first));
  // Clears what a longer fragment placed here earlier may have left behind.
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(first + delivered), length - delivered,
              0);
}

// Starts from nothing each time. With 500 bytes and only a full fragment 1, the gaps are 0-191 and
// 384-499, 308 bytes missing.
void ReceivedFile::FindGaps() {
  gaps_.clear();
  missing_ = 0;
  const auto addGap = [this](std::int64_t first, std::int64_t end) {
    if (first >= end) return;
    missing_ += end - first;
    // Places are visited in ascending order, so comparing with the last gap is enough to join all
    // that touch.
    if (!gaps_.empty() && gaps_.back().end == first)
      gaps_.back().end = end;
    else
      gaps_.push_back({first, end});
  };
  for (std::size_t n = 0; n < chosen_.size(); ++n) {
    const std::int64_t first = static_cast<std::int64_t>(n) * kFragmentBytes;
    const std::int64_t end = std::min(size_, first + kFragmentBytes);
    // A fragment shorter than its place delivers only its own bytes.
    const std::int64_t delivered =
        chosen_[n] ? std::min<std::int64_t>(end - first,
                                            static_cast<std::int64_t>(chosen_[n]->payload.size()))
                   : 0;
    addGap(first + delivered, end);
  }
  // The part no fragment number reaches. For a smaller file the start is at or past the end, and
  // addGap drops it.
  addGap(static_cast<std::int64_t>(chosen_.size()) * kFragmentBytes, size_);
}

bool BytesArrived(std::int64_t size, const std::vector<ByteRange>& gaps, std::int64_t first,
                  std::int64_t end) {
  if (end > size) return false;
  // Ends are exclusive: a gap starting at 192 does not touch a range that ends at 192.
  return std::none_of(gaps.begin(), gaps.end(),
                      [&](const ByteRange& gap) { return gap.first < end && first < gap.end; });
}

}  // namespace morvik
