#include "gui/decoder_app.h"

#include <QLocale>

namespace morvik::gui {

void DecoderApp::RenderingMessages::Show(std::string_view title, std::string_view text,
                                         MessageIcon icon) {
  if (window != nullptr) window->Render();
  boxes_.Show(title, text, icon);
}

DecoderApp::DecoderApp(ProgramPaths paths, char decimalSeparator, MessageBoxes& messages,
                       FileDialogs& dialogs, FolderOpener* folders, DesktopNotifier* notifier)
    : messages_(messages), seams_{messages_, pump_, dialogs} {
  if (folders == nullptr) {
    ownFolders_ = std::make_unique<XdgFolderOpener>();
    folders = ownFolders_.get();
  }
  if (notifier == nullptr) {
    ownNotifier_ = std::make_unique<DbusNotifier>();
    notifier = ownNotifier_.get();
  }
  session_ = std::make_unique<Session>(seams_, std::move(paths), decimalSeparator);
  session_->RememberOpenedFiles();
  session_->StartUp();
  window_ = std::make_unique<MainWindow>(*session_, pump_, messages_, *folders, *notifier);
  messages_.window = window_.get();
}

DecoderApp::~DecoderApp() {
  // The window is destroyed first and the session after it, so a box shown while they go must no
  // longer reach the window.
  messages_.window = nullptr;
}

char SystemDecimalSeparator() {
  return QLocale::system().decimalPoint() == QLatin1String(",") ? ',' : '.';
}

}  // namespace morvik::gui
