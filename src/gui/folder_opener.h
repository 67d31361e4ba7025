// Showing a folder in the desktop's file manager, and telling when no file manager could.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace morvik::gui {

class FolderOpener {
 public:
  virtual ~FolderOpener() = default;
  // Asks for folder to be shown; failed runs, while context lives, once it is known that no file
  // manager showed it.
  virtual void Open(const QString& folder, QObject& context, std::function<void()> failed) = 0;
};

// Runs xdg-open with the folder, never through a shell, and reads its exit status: xdg-open ends
// with a failure when it finds nothing to open the folder with. (Qt's openUrl reports success as
// soon as xdg-open has started, whatever it finds.)
class XdgFolderOpener final : public FolderOpener {
 public:
  explicit XdgFolderOpener(QString program = QStringLiteral("xdg-open"));
  void Open(const QString& folder, QObject& context, std::function<void()> failed) override;

 private:
  QString program_;
};

}  // namespace morvik::gui
