// A snapshot of the window: a bitmap named after the input file in the snapshot folder, then a
// PNG image of it.
#pragma once

#include <string>

#include "seams/message_boxes.h"
#include "seams/window_capture.h"

namespace morvik {

void TakeSnapshot(const std::string& currentInputFile, const std::string& snapshotFolder,
                  WindowCapture& capture, MessageBoxes& messages, std::string& statusLine);

}  // namespace morvik
