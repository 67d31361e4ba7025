// The desktop program put together: the seams, the session (started up before the window is
// built) and the main window. Tests build it with fake message boxes and dialogs.
#pragma once

#include <memory>

#include "app/session.h"
#include "gui/desktop_notifier.h"
#include "gui/folder_opener.h"
#include "gui/gui_seams.h"
#include "gui/main_window.h"

namespace morvik::gui {

class DecoderApp {
 public:
  // messages and dialogs: what asks the user (Qt's boxes and dialogs, or fakes); the dialogs
  // serve the File menu's open items. folders and notifier: the desktop's file manager and
  // notifications, or fakes; without them, xdg-open and the session bus's notifications.
  DecoderApp(ProgramPaths paths, char decimalSeparator, MessageBoxes& messages,
             FileDialogs& dialogs, FolderOpener* folders = nullptr,
             DesktopNotifier* notifier = nullptr);
  ~DecoderApp();

  Session& GetSession() { return *session_; }
  MainWindow& Window() { return *window_; }

 private:
  // Brings the window up to date before a message box covers it.
  class RenderingMessages final : public MessageBoxes {
   public:
    explicit RenderingMessages(MessageBoxes& boxes) : boxes_(boxes) {}
    void Show(std::string_view title, std::string_view text, MessageIcon icon) override;
    MainWindow* window = nullptr;

   private:
    MessageBoxes& boxes_;
  };

  RenderingMessages messages_;
  std::unique_ptr<FolderOpener> ownFolders_;
  std::unique_ptr<DesktopNotifier> ownNotifier_;
  ThrottledEventPump pump_;
  Seams seams_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;
};

// The system's decimal separator, "." or ",".
char SystemDecimalSeparator();

}  // namespace morvik::gui
