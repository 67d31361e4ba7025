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

void ShowPreview(const FilePreview& preview, std::string filesFolder, PreviewView& view) {
  const auto& file = preview.File();
  view.fileId = file ? FileIdText(file->Id()) : std::string();
  view.kind = preview.Kind().kind;
  view.format = preview.Kind().format;
  view.bytesPresent = file ? file->BytesPresent() : 0;
  view.bytesMissing = file ? file->BytesMissing() : 0;
  view.complete = file && file->Complete();
  view.file = file ? &*file : nullptr;
  view.changes = preview.Changes();
  view.filesFolder = std::move(filesFolder);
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
