// A long recording in the window on the offscreen platform: the time from "Open Kiss File" to the
// first drawn chart, then of every click on the charts and their controls, each until the window
// is painted: slider moves, channel clicks, "T" and "B" both ways with bars and with a line, the
// wheel, a drag and a double click on the channel chart, and with a Continuum file the signal
// strength tab's "B", "draw complete pass" and offset; then a live pass of 10 frames a second
// arriving over a link while the recording is shown: the slider moves again, and the share of a
// core the window spends following the link. With the satellite's elements (a .tle file), the
// example station and the elements are set before the load, so that every record gets the orbit's
// values and the charts their eclipses, and the orbit's channels 42 to 44 are clicked as well.
//
// usage: QT_QPA_PLATFORM=offscreen window-scale RECORDING.kss [CONTINUUM.csv] [ELEMENTS.tle]
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <semaphore>
#include <thread>
#include <vector>

#include "gui/decoder_app.h"
#include "support/frame_builder.h"
#include "support/scripted_server.h"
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

template <typename Action>
void Report(morvik::gui::MainWindow& window, const char* step, Action action) {
  std::printf("%-44s %7.1f ms\n", step, Painted(window, action));
}

void Send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The wheel turned one notch towards the user over the middle of the chart, a drag across a
// quarter of it, and a double click.
void ZoomAndPan(morvik::gui::MainWindow& window, QWidget* chart) {
  const QPointF middle(chart->width() / 2.0, chart->height() / 2.0);
  Report(window, "  wheel zoom in", [&] {
    QWheelEvent wheel(middle, chart->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
  });
  Report(window, "  drag a quarter of the width", [&] {
    Send(chart, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    Send(chart, QEvent::MouseMove, middle + QPointF(chart->width() / 4.0, 0), Qt::LeftButton);
    Send(chart, QEvent::MouseButtonRelease, middle + QPointF(chart->width() / 4.0, 0),
         Qt::NoButton);
  });
  Report(window, "  double click: the whole range", [&] {
    Send(chart, QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
    Send(chart, QEvent::MouseButtonRelease, middle, Qt::NoButton);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const auto isElements = [](const char* name) {
    return QString::fromLocal8Bit(name).endsWith(QStringLiteral(".tle"));
  };
  const char* elements = argc >= 3 && isElements(argv[argc - 1]) ? argv[argc - 1] : nullptr;
  const char* continuum = argc >= 3 && !isElements(argv[2]) ? argv[2] : nullptr;
  if (argc < 2 || argc > 4 || (argc == 4 && (elements == nullptr || continuum == nullptr))) {
    std::fprintf(stderr, "usage: window-scale RECORDING.kss [CONTINUUM.csv] [ELEMENTS.tle]\n");
    return 2;
  }
  morvik::testing::TempDir home;
  morvik::testing::FakeMessages messages;
  morvik::testing::FakeDialogs dialogs;
  morvik::gui::DecoderApp app(morvik::ProgramPaths{home.Path()}, '.', messages, dialogs);
  morvik::gui::MainWindow& window = app.Window();
  window.show();
  QCoreApplication::processEvents();

  // The TNC is connected first: connecting starts like a load, and the recording is loaded after.
  constexpr int kLiveFrames = 100;
  constexpr auto kFrameInterval = std::chrono::milliseconds(100);
  std::binary_semaphore passBegins(0);
  std::atomic<bool> ending = false;
  const morvik::testing::Bytes frame =
      morvik::testing::KissRecording()
          .Frame(morvik::testing::TelemetryFrame().Raw(6, 7).Ax25())
          .Data();
  morvik::testing::ScriptedServer tnc({[&](const morvik::testing::ServerConnection& connection) {
    passBegins.acquire();
    for (int i = 0; i < kLiveFrames && !ending; ++i) {
      connection.Send(frame);
      std::this_thread::sleep_for(kFrameInterval);
    }
  }});
  window.ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port()));
  if (elements != nullptr) {
    app.GetSession().SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
    app.GetSession().SetOrbitElements(elements);
    std::printf("orbit: %s\n", app.GetSession().Window().orbit.summary.c_str());
  }

  const double load = Painted(window, [&] { window.OpenFiles({QString::fromLocal8Bit(argv[1])}); });
  const auto records = app.GetSession().Stores().RecordCount();
  std::printf("records: %lld\n", static_cast<long long>(records));
  std::printf("Open Kiss File to the first drawn chart: %.0f ms\n", load);

  auto* slider = window.findChild<QAbstractSlider*>(QStringLiteral("RecordSlider"));
  if (slider != nullptr) {
    for (const double share : {0.5, 0.9, 0.1}) {
      const int position = static_cast<int>(static_cast<double>(slider->maximum()) * share);
      Report(window, qPrintable(QStringLiteral("slider to %1").arg(position)),
             [&] { slider->setValue(position); });
    }
  }
  auto* channelBarBox = window.findChild<QAbstractButton*>(QStringLiteral("ChannelBarBox"));
  auto* channelChart = window.findChild<QWidget*>(QStringLiteral("ChannelChart"));
  auto* channelTimeBox = window.findChild<QAbstractButton*>(QStringLiteral("ChannelTimeBox"));
  for (const bool bars : {true, false}) {
    std::printf("%s:\n", bars ? "bars" : "line");
    std::vector<int> channels{9, 40, 22};
    if (elements != nullptr) channels.insert(channels.end(), {42, 43, 44, 22});
    for (const int channel : channels) {
      auto* option =
          window.findChild<QAbstractButton*>(QStringLiteral("ChannelOption(%1)").arg(channel));
      if (option == nullptr) continue;
      Report(window, qPrintable(QStringLiteral("  channel %1 clicked").arg(channel)),
             [&] { option->click(); });
    }
    if (channelChart != nullptr) ZoomAndPan(window, channelChart);
    if (channelTimeBox != nullptr) {
      Report(window, "  \"T\" ticked: spaced by time", [&] { channelTimeBox->click(); });
      Report(window, "  \"T\" cleared: one row per record", [&] { channelTimeBox->click(); });
    }
    if (channelBarBox != nullptr) {
      Report(window, bars ? "  \"B\" cleared: a line" : "  \"B\" ticked: bars",
             [&] { channelBarBox->click(); });
    }
  }

  if (continuum != nullptr) {
    Painted(window, [&] { window.OpenFiles({QString::fromLocal8Bit(continuum)}); });
    std::printf("signal samples: %zu\n", app.GetSession().Stores().SignalSamples().size());
    window.Tabs().setCurrentIndex(window.Tabs().count() - 1);
    Painted(window, [] {});
    auto* completePass = window.findChild<QAbstractButton*>(QStringLiteral("CompletePassBox"));
    auto* offset = window.findChild<QAbstractSlider*>(QStringLiteral("SignalOffset"));
    auto* signalBarBox = window.findChild<QAbstractButton*>(QStringLiteral("SignalBarBox"));
    auto* signalChart = window.findChild<QWidget*>(QStringLiteral("SignalChart"));
    for (const bool bars : {true, false}) {
      std::printf("signal strength, %s:\n", bars ? "bars" : "line");
      for (const bool wholePass : {false, true}) {
        Report(window,
               wholePass ? "  \"draw complete pass\" ticked" : "  \"draw complete pass\" cleared",
               [&] { completePass->click(); });
      }
      for (const int value : {30, 100, 0}) {
        Report(window, qPrintable(QStringLiteral("  offset to %1").arg(value)),
               [&] { offset->setValue(value); });
      }
      if (signalChart != nullptr) ZoomAndPan(window, signalChart);
      Report(window, bars ? "  \"B\" cleared: a line" : "  \"B\" ticked: bars",
             [&] { signalBarBox->click(); });
    }
    window.Tabs().setCurrentIndex(0);
  }

  passBegins.release();
  const std::clock_t cpuBefore = std::clock();
  QElapsedTimer live;
  live.start();
  double slowestMove = 0;
  int moves = 0;
  while (app.GetSession().Window().link.framesTaken < kLiveFrames && live.elapsed() < 30'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (slider != nullptr && live.elapsed() / 500 > moves) {
      ++moves;
      const int position = static_cast<int>(slider->maximum() * (moves % 2 == 0 ? 0.3 : 0.7));
      const double took = Painted(window, [&] { slider->setValue(position); });
      slowestMove = std::max(slowestMove, took);
      // Back to the end, so that the view follows the newest record again.
      Painted(window, [&] { slider->setValue(slider->maximum()); });
    }
  }
  const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  const double seconds = static_cast<double>(live.elapsed()) / 1000;
  std::printf(
      "live pass of %lld frames at 10 a second: %.1f s, slowest of %d slider moves "
      "%.1f ms, window %.0f%% of a core\n",
      static_cast<long long>(app.GetSession().Window().link.framesTaken), seconds, moves,
      slowestMove, 100 * cpuSeconds / seconds);
  ending = true;
  return 0;
}
