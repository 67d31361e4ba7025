// Stand in for the desktop in the window's tests: a file manager that records the folders it is
// asked to show (or fails, as a desktop without one does), and notifications that are recorded.
#pragma once

#include <QStringList>
#include <utility>
#include <vector>

#include "gui/desktop_notifier.h"
#include "gui/folder_opener.h"

namespace morvik::gui::testing {

class FakeFolderOpener final : public FolderOpener {
 public:
  void Open(const QString& folder, QObject&, std::function<void()> failed) override {
    opened << folder;
    if (fails) failed();
  }
  QStringList opened;
  bool fails = false;  // no file manager
};

struct Notice {
  QString summary;
  QString body;
};

class FakeNotifier final : public DesktopNotifier {
 public:
  void Notify(const QString& summary, const QString& body) override {
    notices.push_back({summary, body});
  }
  std::vector<Notice> notices;
};

}  // namespace morvik::gui::testing
