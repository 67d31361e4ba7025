#include "downloads/reassembly.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "downloads/announced_name.h"
#include "downloads/fragment_frame.h"
#include "downloads/received_file.h"
#include "io/output_file.h"
#include "text/hex_text.h"
#include "text/number_format.h"

namespace morvik {

namespace {

// A failure is not reported here: the write that follows in both callers fails and carries the
// error.
void EnsureFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

}  // namespace

std::string FileFragmentText(const FileFragment& fragment) {
  std::string text = fragment.number;
  text += kCatalogueSeparator;
  AppendHexBytes(text, fragment.payload);
  return text;
}

FileWritten Reassembly::Assemble(const CatalogueEntry& entry, const FragmentsByFile& fragments,
                                 const std::string& filesFolder, WorkProgress& progress) {
  currentFileId_ = entry.id;
  currentFileSize_ = entry.totalSize;
  missingFragments_.Clear();
  fileFragments_.clear();
  filledFragments_.Clear();
  Collect(fragments, progress);

  std::string bytes;
  for (const FileFragment& fragment : fileFragments_) {
    bytes.append(fragment.payload.begin(), fragment.payload.end());
  }
  EnsureFolder(filesFolder);
  FileWritten written{filesFolder + FileIdText(entry.id) + ".bin", std::nullopt};
  written.error = WriteWholeFile(written.path, bytes);
  lastDigestCheck_ = CheckDigest(
      entry.digest, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});

  Check(entry.FilesAnnounced(), progress);
  return written;
}

// Needs currentFileId_ to be set.
void Reassembly::Collect(const FragmentsByFile& fragments, WorkProgress& progress) {
  const FragmentStore& store = fragments.Store();
  progress.SetVisible(true);
  progress.SetMaximum(static_cast<std::int64_t>(store.Size()));
  for (const std::size_t i : fragments.Of(*currentFileId_)) {
    const auto frame = store.Frame(i);
    std::string number = StoredFragmentNumber(frame);
    if (number == kHeaderFragmentNumber) continue;
    const auto payload = StoredPayload(frame);
    fileFragments_.push_back({std::move(number), {payload.begin(), payload.end()}});
  }
  // The guard keeps an empty store from setting the progress to -1.
  if (!store.Empty()) progress.SetValue(static_cast<std::int64_t>(store.Size()) - 1);
  progress.SetVisible(false);
  // Sorting comes first because std::unique drops only equal neighbours. Fragments of the same
  // number with different payloads both stay.
  std::sort(fileFragments_.begin(), fileFragments_.end());
  fileFragments_.erase(std::unique(fileFragments_.begin(), fileFragments_.end()),
                       fileFragments_.end());
}

void Reassembly::Check(std::size_t filesAnnounced, WorkProgress& progress) {
  // The first FileFragments entry of each fragment number.
  std::array<std::int32_t, kFirstUnnumberedFragment> firstOfNumber;
  firstOfNumber.fill(-1);
  for (std::size_t i = fileFragments_.size(); i > 0; --i) {
    firstOfNumber[FragmentNumberOf(fileFragments_[i - 1])] = static_cast<std::int32_t>(i - 1);
  }
  FragmentCheck check;
  check.fragmentCount = fileFragments_.size();
  check.filesAnnounced = filesAnnounced;
  const std::int64_t size = std::max<std::int64_t>(currentFileSize_, 0);
  check.checkNumbers = (size + kFragmentBytes - 1) / kFragmentBytes;
  progress.SetVisible(true);
  progress.SetMaximum(check.checkNumbers > 0 ? check.checkNumbers - 1 : 0);
  const std::int64_t numbered = std::min(check.checkNumbers, kFirstUnnumberedFragment);
  check.present.reserve(static_cast<std::size_t>(numbered));
  for (std::int64_t n = 0; n < numbered; ++n) {
    progress.SetValue(n);
    progress.LetPendingEventsRun();
    const std::int32_t found = firstOfNumber[static_cast<std::size_t>(n)];
    check.present.push_back(found >= 0);
    if (found >= 0) {
      filledFragments_.AppendFound(fileFragments_[static_cast<std::size_t>(found)]);
    } else {
      missingFragments_.Append(n);
      filledFragments_.AppendPlaceholder();
    }
  }
  if (check.checkNumbers > numbered) {
    // No fragment number reaches these: all of them are missing.
    missingFragments_.AppendUnnumbered(check.checkNumbers - 1);
    filledFragments_.AppendUnnumbered(check.checkNumbers - 1);
    progress.SetValue(check.checkNumbers - 1);
    progress.LetPendingEventsRun();
  }
  check.missingCount = missingFragments_.Count();
  progress.SetVisible(false);
  lastCheck_ = std::move(check);
}

std::optional<std::string> Reassembly::CheckSize(const CatalogueEntry& entry,
                                                 const std::string& filesFolder) {
  SizeCheck check;
  check.binName = FileIdText(entry.id) + ".bin";
  check.announced = currentFileSize_;
  check.filesAnnounced = entry.FilesAnnounced();
  std::error_code ec;
  const auto length = std::filesystem::file_size(filesFolder + check.binName, ec);
  if (ec) {
    check.result = SizeCheck::Result::kUnreadable;
    check.whyUnreadable = ec.message();
    lastSizeCheck_ = std::move(check);
    return std::nullopt;
  }
  check.length = static_cast<std::int64_t>(length);
  check.result =
      check.length == check.announced ? SizeCheck::Result::kRight : SizeCheck::Result::kWrong;
  const std::string binName = check.binName;
  lastSizeCheck_ = std::move(check);
  if (!ProvedRight()) return std::nullopt;
  return RenameToAnnouncedName(filesFolder, binName, entry.baseName);
}

bool Reassembly::ProvedRight() const {
  return lastSizeCheck_ && lastSizeCheck_->result == SizeCheck::Result::kRight &&
         lastDigestCheck_ && lastDigestCheck_->Right();
}

std::optional<FileWritten> Reassembly::WriteFilledFile(const std::string& filesFolder) const {
  if (!currentFileId_) return std::nullopt;
  EnsureFolder(filesFolder);
  FileWritten written{filesFolder + FileIdText(*currentFileId_) + "_filled.bin", std::nullopt};
  OutputFile file(written.path);
  if ((written.error = file.Open())) return written;
  // Every check number's 192 bytes at offset 192 x its number; the file ends at the announced
  // size. What follows the last fragment found is zeros, which the file gets without writing them.
  const std::int64_t size = std::max<std::int64_t>(currentFileSize_, 0);
  // The limit by the announced size also keeps left at 1 or more in the loop, so the resize never
  // gets a negative length.
  const std::size_t through =
      std::min<std::size_t>(filledFragments_.FoundThrough(),
                            static_cast<std::size_t>((size + kFragmentBytes - 1) / kFragmentBytes));
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < through; ++i) {
    bytes.clear();
    if (const FileFragment* found = filledFragments_.Found(i)) bytes = found->payload;
    const std::int64_t left = size - static_cast<std::int64_t>(i) * kFragmentBytes;
    // Brings every block to its exact length: a gap becomes all zeros, a short payload is padded
    // and a long one cut. With 500 bytes announced, fragment 2 gets 500 - 384 = 116 bytes.
    bytes.resize(static_cast<std::size_t>(std::min(left, kFragmentBytes)), 0);
    file.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  file.ExtendWithZerosTo(static_cast<std::uintmax_t>(size));
  written.error = file.Commit();
  return written;
}

// Lists the collected fragments, duplicate numbers included, in sorted order; with none collected
// the text is empty.
std::optional<IoError> Reassembly::WriteFragmentDump(const std::string& path) const {
  std::string text;
  for (const FileFragment& fragment : fileFragments_) {
    text += FileFragmentText(fragment);
    text += "\r\n";
  }
  return WriteWholeFile(path, text);
}

}  // namespace morvik
