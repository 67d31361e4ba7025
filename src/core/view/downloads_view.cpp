/*
 * Turns the state of received files and their fragments into the texts of the images/files tab.
 * The functions that fill a view copy values out of the intake, the reassembly or the preview.
 * ShowAnnouncement and the check results in ShowReassembly leave earlier texts standing when their
 * source has nothing to tell, whereas ShowPreview empties its fields when no file is chosen. The
 * text functions keep no state and are tied by one format: FragmentMapText writes one mark per
 * fragment, and FragmentMarkTip reads a mark back by its position.
 */
#include "view/downloads_view.h"

#include <algorithm>

#include "downloads/fragment_frame.h"
#include "text/ascii_case.h"
#include "text/hex_text.h"
#include "text/number_format.h"
#include "text/trim.h"

namespace morvik {

void ShowAnnouncement(const FragmentIntake& intake, DownloadsView& view) {
  const auto& announced = intake.LatestAnnouncement();
  if (announced) ShowAnnouncedFile(*announced, view);
}

void ShowAnnouncedFile(const Announcement& announced, DownloadsView& view) {
  view.imageIdBox = FileIdText(announced.id);
  view.fragmentSizeBox = IntegerText(announced.fragmentSize);
  view.totalSizeBox = IntegerText(announced.totalSize);
  view.md5Box = LowerAscii(HexBytes(announced.digest));
  view.fileNameBox = announced.fileName;
}

void ShowReassembly(const Reassembly& reassembly, DownloadsView& view) {
  view.currentFileId =
      reassembly.CurrentFileId() ? FileIdText(*reassembly.CurrentFileId()) : std::string();
  // Without a check the count, map and label keep their earlier texts, although currentFileId
  // above is emptied when there is no current file.
  if (const auto& check = reassembly.LastCheck()) {
    view.fragmentCountStore = IntegerText(static_cast<std::int64_t>(check->fragmentCount));
    view.fragmentMap = FragmentMapText(*check);
    view.segmentCountLabel = SegmentCountText(check->fragmentCount, check->missingCount);
  }
  if (const auto& sizeCheck = reassembly.LastSizeCheck()) {
    view.sizeCheckLabel = SizeCheckText(*sizeCheck);
  }
}

void ShowPreview(const FilePreview& preview, const FileCatalogue& catalogue,
                 std::string filesFolder, PreviewView& view) {
  const auto& file = preview.File();
  view.fileId = file ? FileIdText(file->Id()) : std::string();
  view.kind = preview.Kind().kind;
  view.format = preview.Kind().format;
  view.bytesPresent = file ? file->BytesPresent() : 0;
  view.bytesMissing = file ? file->BytesMissing() : 0;
  view.complete = file && file->Complete();
  std::string announced;
  // A file that the catalogue does not list leaves the name empty, and SuggestedFileName then
  // falls back on view.fileId, which must be set by now.
  if (file) {
    if (const auto index = catalogue.IndexOf(file->Id()))
      announced = catalogue.Entries()[*index].baseName;
  }
  view.suggestedName = file ? SuggestedFileName(announced, view.fileId) : std::string();
  view.filesFolder = std::move(filesFolder);
}

std::string SuggestedFileName(std::string_view announcedName, std::string_view fileId) {
  // Both separators count on every platform: "pics\a/b.jpg" gives "b.jpg". A name that ends in a
  // separator leaves nothing and leads to the ".bin" name.
  const std::size_t separator = announcedName.find_last_of("/\\");
  const std::string_view name =
      separator == std::string_view::npos ? announcedName : announcedName.substr(separator + 1);
  std::string safe;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Judged byte by byte: 0x00 to 0x1F, 0x7F to 0x9F and 0xAD (the soft hyphen in Latin-1) are
    // dropped. The cast to unsigned char matters because a plain char may be negative from 0x80 up
    // and would then fail both ranges.
    const bool printable = (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA0 && byte != 0xAD);
    if (printable && std::string_view(":*?\"<>|").find(c) == std::string_view::npos) safe += c;
  }
  // Blanks go before dots, so dots behind leading blanks are reached too: "  ..pic.jpg" becomes
  // "pic.jpg". The view points into safe, so the result is returned as a copy.
  std::string_view shown = TrimBlanks(safe);
  while (!shown.empty() && shown.front() == '.') shown.remove_prefix(1);
  if (shown.empty()) return std::string(fileId) + ".bin";
  return std::string(shown);
}

std::string FragmentTipText(std::int64_t fragment, bool present, std::int64_t fileSize) {
  const std::int64_t first = fragment * kFragmentBytes;
  // With 192 bytes to a fragment, fragment 3 covers bytes 576 to 767. A file of 600 bytes cuts the
  // end to 599; a size that does not reach past byte 576, -1 included, leaves it at 767.
  const std::int64_t last = first + kFragmentBytes - 1;
  return "fragment " + std::to_string(fragment) + ", bytes " + std::to_string(first) + "-" +
         std::to_string(fileSize > first ? std::min(last, fileSize - 1) : last) + ", " +
         (present ? "present" : "missing");
}

std::string UnnumberedFragmentsTipText() {
  return "fragments " + std::to_string(kFirstUnnumberedFragment) +
         " and on: their numbers cannot arrive";
}

std::optional<std::string> FragmentMarkTip(std::string_view map, std::size_t index) {
  if (index >= map.size()) return std::nullopt;
  const char mark = map[index];
  if (mark == kUnnumberedFragmentsMark) return UnnumberedFragmentsTipText();
  if (mark != kPresentFragmentMark && mark != '.') return std::nullopt;
  // The position in the map is the fragment's number. The map does not tell the file's size, so
  // the range of the last fragment is not cut.
  return FragmentTipText(static_cast<std::int64_t>(index), mark == kPresentFragmentMark);
}

std::string FragmentMapText(const FragmentCheck& check) {
  std::string map;
  // Room for the fragment marks, the mark of the unnumbered ones and the closing bar.
  map.reserve(check.present.size() + 2);
  for (const bool present : check.present) map += present ? kPresentFragmentMark : '.';
  if (check.checkNumbers > static_cast<std::int64_t>(check.present.size()))
    map += kUnnumberedFragmentsMark;
  map += '|';
  return map;
}

std::string SegmentCountText(std::size_t fragmentCount, std::size_t missing) {
  return std::to_string(fragmentCount) + " segments ok " + std::to_string(missing) +
         " segments missing ";
}

std::string SizeCheckText(const SizeCheck& check) {
  switch (check.result) {
    case SizeCheck::Result::kUnreadable:
      return "Filesize unknown: " + check.binName + " cannot be read (" + check.whyUnreadable + ")";
    case SizeCheck::Result::kWrong:
      return "Filesize WRONG :-(  -> " + std::to_string(check.length) + " bytes <-> " +
             std::to_string(check.announced) + " bytes";
    case SizeCheck::Result::kRight:
      break;
  }
  return "Filesize OK :-)";
}

std::string SavedFileText(const ReceivedFile& file, std::string_view path) {
  std::string text = "saved " + FileIdText(file.Id()) + " as ";
  text += path;
  text += ": " + std::to_string(file.AnnouncedSize()) + " bytes, ";
  if (file.Complete()) return text + "complete";
  return text + std::to_string(file.BytesMissing()) + " of them missing, written as zeros";
}

std::string KeepsItsNameText(std::string_view binName, std::string_view why) {
  std::string text(binName);
  text += " keeps its name: ";
  text += why;
  return text;
}

}  // namespace morvik
