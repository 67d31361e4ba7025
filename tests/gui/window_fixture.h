// The desktop program with fake message boxes and dialogs, in a program folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fake_desktop.h"
#include "gui/chart_view.h"
#include "gui/decoder_app.h"
#include "support/frame_builder.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::gui::testing {

using morvik::testing::FakeDialogs;
using morvik::testing::FakeMessages;
using morvik::testing::TempDir;

inline std::string Example(const std::string& name) {
  return morvik::testing::ExamplesDir() + "/" + name;
}

// The values a chart draws, row by row, as a chart model holds them.
inline std::vector<std::optional<double>> DrawnRows(const ChartView& chart) {
  std::vector<std::optional<double>> rows;
  for (int row = 1; row <= chart.RowCount(); ++row) rows.push_back(chart.ValueOfRow(row));
  return rows;
}

// Scripted dialogs; whileOpen runs once, as if the user acted while the next dialog is open.
class WindowDialogs final : public FileDialogs {
 public:
  FileChoice ChooseFiles(const OpenDialogSettings& settings) override {
    if (whileOpen) {
      auto act = std::move(whileOpen);
      whileOpen = nullptr;
      act();
    }
    return script.ChooseFiles(settings);
  }
  FakeDialogs script;
  std::function<void()> whileOpen;
};

// A file of the program folder: its name and content.
using ProgramFile = std::pair<std::string, std::string>;

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { app.Window().show(); }
  // The program starts with these files in its folder (limits.ini ...).
  explicit WindowTest(const std::vector<ProgramFile>& programFiles)
      : programFilesWritten_(Write(home, programFiles)) {
    app.Window().show();
  }

  MainWindow& Window() { return app.Window(); }
  const WindowModel& Model() { return app.GetSession().Window(); }
  const StoresView& Stores() { return app.GetSession().Stores(); }

  template <typename T>
  T* Find(const QString& name) {
    T* found = app.Window().findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  QAction* Action(const char* name) { return Find<QAction>(QLatin1String(name)); }
  QLineEdit* ValueBox(int channel) {
    return Find<QLineEdit>(QStringLiteral("ValueBox(%1)").arg(channel));
  }
  static QColor Background(const QWidget* widget) {
    return widget->palette().color(QPalette::Base);
  }

  // "Open Kiss File" with the dialog answering these files.
  void OpenKiss(const std::vector<std::string>& paths) {
    dialogs.script.Choose(paths);
    Action("MenuFileOpen")->trigger();
  }

  TempDir home;

 private:
  static bool Write(const TempDir& folder, const std::vector<ProgramFile>& files) {
    for (const auto& [name, content] : files)
      morvik::testing::WriteFile(folder.File(name), content);
    return true;
  }
  bool programFilesWritten_ = false;  // before the program starts

 protected:
  FakeMessages messages;
  WindowDialogs dialogs;
  FakeFolderOpener folders;
  FakeNotifier notifier;
  DecoderApp app{ProgramPaths{home.Path()}, '.', messages, dialogs, &folders, &notifier};
};

}  // namespace morvik::gui::testing
