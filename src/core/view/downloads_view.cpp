#include "view/downloads_view.h"

#include "text/ascii_case.h"
#include "text/hex_text.h"
#include "text/number_format.h"

namespace morvik {

void ShowAnnouncement(const FragmentIntake& intake, DownloadsView& view) {
  ++view.catalogueChanges;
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
  view.missingFragments = reassembly.Missing();
  if (const auto& check = reassembly.LastCheck()) {
    view.fragmentCountStore = IntegerText(static_cast<std::int64_t>(check->fragmentCount));
    view.fragmentMap = FragmentMapText(*check);
    view.segmentCountLabel = SegmentCountText(check->fragmentCount, check->missingCount);
  }
  if (const auto& sizeCheck = reassembly.LastSizeCheck()) {
    view.sizeCheckLabel = SizeCheckText(*sizeCheck);
  }
}

std::string FragmentMapText(const FragmentCheck& check) {
  std::string map;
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

std::string KeepsItsNameText(std::string_view binName, std::string_view why) {
  std::string text(binName);
  text += " keeps its name: ";
  text += why;
  return text;
}

}  // namespace morvik
