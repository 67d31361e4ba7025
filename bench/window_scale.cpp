// A long recording in the window on the offscreen platform: the time from "Open Kiss File" to the
// first drawn chart, then of slider moves and channel clicks, each until the window is painted.
//
// usage: QT_QPA_PLATFORM=offscreen window-scale RECORDING.kss
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSlider>
#include <cstdio>

#include "app/session_state.h"
#include "gui/decoder_app.h"
#include "support/test_session.h"

namespace {

// Runs an action, lets the window handle what it caused and paints it; milliseconds taken.
template <typename Action>
double Painted(morvik::gui::MainWindow& window, Action action) {
  QElapsedTimer timer;
  timer.start();
  action();
  QCoreApplication::processEvents();
  window.repaint();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window-scale RECORDING.kss\n");
    return 2;
  }
  morvik::testing::TempDir home;
  morvik::testing::FakeMessages messages;
  morvik::testing::FakeDialogs dialogs;
  morvik::gui::DecoderApp app(morvik::ProgramPaths{home.Path()}, '.', messages, dialogs);
  morvik::gui::MainWindow& window = app.Window();
  window.show();
  QCoreApplication::processEvents();

  const double load = Painted(window, [&] { window.LoadFiles({QString::fromLocal8Bit(argv[1])}); });
  const auto records = app.GetSession().State().decoder.Records().RecordCount();
  std::printf("records: %lld\n", static_cast<long long>(records));
  std::printf("Open Kiss File to the first drawn chart: %.0f ms\n", load);

  auto* slider = window.findChild<QAbstractSlider*>(QStringLiteral("HScroll1"));
  if (slider != nullptr) {
    for (const double share : {0.5, 0.9, 0.1}) {
      const int position = static_cast<int>(static_cast<double>(slider->maximum()) * share);
      std::printf("slider to %d: %.1f ms\n", position,
                  Painted(window, [&] { slider->setValue(position); }));
    }
  }
  for (const int channel : {9, 40, 22}) {
    auto* option = window.findChild<QAbstractButton*>(QStringLiteral("Option1(%1)").arg(channel));
    if (option == nullptr) continue;
    std::printf("channel %d clicked: %.1f ms\n", channel,
                Painted(window, [&] { option->click(); }));
  }
  return 0;
}
