/*
 * Saves the window as a bitmap and then converts that to PNG, keeping the status line at the last
 * step that succeeded. A bitmap that cannot be saved ends the work before any conversion.
 */
#include "export/snapshot.h"

#include "export/export_names.h"
#include "io/io_error.h"

namespace morvik {

SnapshotTaken TakeSnapshot(const std::string& currentInputFile, const std::string& snapshotFolder,
                           WindowCapture& capture) {
  SnapshotTaken taken;
  if (currentInputFile.empty()) {
    taken.statusLine = "no input file";
    return taken;
  }
  const SnapshotNames names = SnapshotNamesFor(currentInputFile, snapshotFolder);
  if (const auto whyNot = capture.SaveBitmap(names.imagePath)) {
    taken.statusLine = CannotWriteText(names.imagePath, *whyNot);
    return taken;
  }
  const std::string keepsInput =
      names.renamedAwayFromInput ? KeepsInputText(currentInputFile) : std::string();
  // Set before the conversion, so that when the PNG fails the line still reports the saved bitmap
  // beside pngFailure.
  taken.statusLine = names.imagePath + " saved" + keepsInput;
  if (const auto whyNot = capture.ConvertToPng(names.imagePath, names.pngPath)) {
    taken.pngFailure = names.pngPath + " could not be made from the snapshot: " + *whyNot;
    return taken;
  }
  taken.statusLine = names.pngPath + " converted and saved" + keepsInput;
  return taken;
}

}  // namespace morvik
