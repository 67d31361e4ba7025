// A snapshot of the window: a bitmap named after the input file in the snapshot folder, then a
// PNG image of it.
#pragma once

#include <optional>
#include <string>

#include "seams/window_capture.h"

namespace morvik {

struct SnapshotTaken {
  std::string statusLine;
  std::optional<std::string> pngFailure;  // the text of the box when the PNG could not be made
};

SnapshotTaken TakeSnapshot(const std::string& currentInputFile, const std::string& snapshotFolder,
                           WindowCapture& capture);

}  // namespace morvik
