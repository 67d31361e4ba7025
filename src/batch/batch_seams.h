// The seams of the core as morvik-batch provides them: boxes are printed and kept, the dialog
// returns the files of the action, and there are no window events to run.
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

class BatchDialogs final : public FileDialogs {
 public:
  // The answer of the next dialog: these files, or a cancel when there are none.
  void AnswerNext(std::vector<std::string> files) { next_ = std::move(files); }
  FileChoice ChooseFiles(const OpenDialogSettings& settings) override;

 private:
  std::vector<std::string> next_;
};

class NoEventPump final : public EventPump {
 public:
  void LetPendingEventsRun() override {}
};

}  // namespace morvik::batch
