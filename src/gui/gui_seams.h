// The core's seams as the window provides them: Qt message boxes and file dialogs, and the event
// pump that keeps the window alive during long commands.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <string_view>

#include "seams/event_pump.h"
#include "seams/file_dialogs.h"
#include "seams/message_boxes.h"

namespace morvik::gui {

// Message boxes with an OK button; a box without a title of its own shows the application's.
class QtMessageBoxes final : public MessageBoxes {
 public:
  void Show(std::string_view title, std::string_view text, MessageIcon icon) override;
};

// A dialog filter "Log Files (*.kss)|*.kss|All Files (*.*)|*.*" as Qt name filters. The
// descriptions stay as they are; "*.*" means every file, and patterns match either case.
QStringList QtNameFilters(std::string_view filter);

class QtFileDialogs final : public FileDialogs {
 public:
  FileChoice ChooseFiles(const OpenDialogSettings& settings) override;
};

// Lets pending window events run at most once per interval, after bringing the window up to
// date; the core may call it as often as its loops turn.
class ThrottledEventPump final : public EventPump {
 public:
  static constexpr int kIntervalMs = 50;

  void SetBeforePumping(std::function<void()> render) { render_ = std::move(render); }
  // A command begins: the first pump comes one interval later.
  void Restart() { clock_.start(); }
  void LetPendingEventsRun() override;

 private:
  std::function<void()> render_;
  QElapsedTimer clock_;
};

}  // namespace morvik::gui
