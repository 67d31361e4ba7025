#include "export/snapshot.h"

#include <filesystem>

#include "export/export_names.h"
#include "io/io_error.h"

namespace morvik {

namespace {

bool PathExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace

SnapshotTaken TakeSnapshot(const std::string& currentInputFile, const std::string& snapshotFolder,
                           WindowCapture& capture) {
  SnapshotTaken taken;
  if (currentInputFile.empty()) {
    taken.statusLine = "no input file";
    return taken;
  }
  // A later snapshot of the same recording never replaces an earlier one.
  SnapshotNames names = SnapshotNamesFor(currentInputFile, snapshotFolder);
  for (int number = 2; PathExists(names.imagePath) || PathExists(names.pngPath); ++number) {
    names = SnapshotNamesFor(currentInputFile, snapshotFolder, number);
  }
  if (const auto whyNot = capture.SaveBitmap(names.imagePath)) {
    taken.statusLine = CannotWriteText(names.imagePath, *whyNot);
    return taken;
  }
  const std::string keepsInput =
      names.renamedAwayFromInput ? KeepsInputText(currentInputFile) : std::string();
  taken.statusLine = names.imagePath + " saved" + keepsInput;
  if (const auto whyNot = capture.ConvertToPng(names.imagePath, names.pngPath)) {
    taken.pngFailure = names.pngPath + " could not be made from the snapshot: " + *whyNot;
    return taken;
  }
  taken.statusLine = names.pngPath + " converted and saved" + keepsInput;
  return taken;
}

}  // namespace morvik
