// What the core needs from the front end that runs it.
#pragma once

#include "seams/event_pump.h"
#include "seams/file_dialogs.h"
#include "seams/message_boxes.h"

namespace morvik {

struct Seams {
  MessageBoxes& messages;
  EventPump& events;
  FileDialogs& dialogs;
};

}  // namespace morvik
