#include "export/snapshot.h"

#include "export/export_names.h"

namespace morvik {

void TakeSnapshot(const std::string& currentInputFile, const std::string& snapshotFolder,
                  WindowCapture& capture, MessageBoxes& messages, std::string& statusLine) {
  if (currentInputFile.empty()) {
    statusLine = "no input file";
    return;
  }
  const SnapshotNames names = SnapshotNamesFor(currentInputFile, snapshotFolder);
  if (const auto whyNot = capture.SaveBitmap(names.imagePath)) {
    statusLine = "cannot write " + names.imagePath + ": " + *whyNot;
    return;
  }
  const std::string keepsInput =
      names.renamedAwayFromInput
          ? " (" + currentInputFile + " is the input file and stays as it is)"
          : std::string();
  statusLine = names.imagePath + " saved" + keepsInput;
  if (const auto whyNot = capture.ConvertToPng(names.imagePath, names.pngPath)) {
    messages.Show("Error", names.pngPath + " could not be made from the snapshot: " + *whyNot,
                  MessageIcon::kInformation);
    return;
  }
  statusLine = names.pngPath + " converted and saved" + keepsInput;
}

}  // namespace morvik
