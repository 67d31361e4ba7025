// The seams of the core as morvik-batch provides them: boxes are printed and kept, there is no
// dialog to ask (the actions give the commands their files), and there are no window events to
// run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "seams/seams.h"

namespace morvik::batch {

struct ShownMessage {
  std::string title;
  std::string text;
  MessageIcon icon;
};

class BatchMessages final : public MessageBoxes {
 public:
  explicit BatchMessages(std::ostream& err) : err_(err) {}
  void Show(std::string_view title, std::string_view text, MessageIcon icon) override;
  const std::vector<ShownMessage>& Shown() const { return shown_; }
  bool AnyError() const;

 private:
  std::ostream& err_;
  std::vector<ShownMessage> shown_;
};

// Every dialog is cancelled: no action asks for files through one.
class NoFileDialogs final : public FileDialogs {
 public:
  FileChoice ChooseFiles(const OpenDialogSettings&) override { return {}; }
};

class NoEventPump final : public EventPump {
 public:
  void LetPendingEventsRun() override {}
};

}  // namespace morvik::batch
