// window-pictures --home DIR FOLDER [FILE...]
// window-pictures --home DIR --connect URL [--forward] FOLDER
//
// Pictures of the decoder's window for the README and the user guide (scripts/screenshots.sh):
// the empty window with its hint (empty-window.png); with the files loaded as the window's
// command line loads them and the first catalogue entry
// reassembled, each of the five tabs (telemetry.png, ascii-beacon.png, images-files.png,
// telemetry-dump.png, signal-strength.png), the channel chart as bars, as a line, zoomed and
// spaced by time (channel-chart-*.png), the preview of the first two catalogue entries
// (files-preview-image.png, files-preview-text.png), the About box (about.png), the CPU temp
// beyond its red bound (limits.png) and, with a later capture that announces another file under
// the picture's ID added to the KISS captures, that ID's entry reassembled
// (files-announced-twice.png), the "Station..." dialog with the example station
// (station-dialog.png), and the archive: the KISS capture, its SatNOGS export beside it and a
// friend's capture of the same pass imported, the Archive window's list of passes over the window
// with the pass opened and who heard the record shown (archive.png); with --connect, the window
// during the live pass (live-pass.png), or with a link that is down when no TNC answers
// (link-down.png); with --forward too, the example station forwards the live pass to a SiDS
// server of the tool's own on the loopback, and the forwarding line shows it; with --orbit, the
// satellite at the example station by the elements of TLE over six hours around the sample pass
// (orbit.png). DIR is the program folder, as morvik-decoder's --home. Ends with status 0 when
// every picture was saved.
//
// window-pictures --home DIR --orbit TLE FOLDER
#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app/session.h"
#include "archive/reception_time.h"
#include "decoding/timestamp_frame.h"
#include "gui/about_box.h"
#include "gui/archive_window.h"
#include "gui/chart_view.h"
#include "gui/decoder_app.h"
#include "gui/files_tab.h"
#include "gui/gui_seams.h"
#include "gui/line_view.h"
#include "gui/preview_pane.h"
#include "gui/program_icon.h"
#include "gui/qt_text.h"
#include "gui/station_dialog.h"
#include "gui/window_style.h"
#include "input/kiss_file_reader.h"
#include "orbit/orbit_values.h"
#include "orbit/satellite_elements.h"
#include "support/frame_builder.h"
#include "support/http_test_server.h"
#include "support/test_session.h"
#include "text/time_text.h"

namespace {

using morvik::gui::DecoderApp;
using morvik::gui::MainWindow;

// The station the README and the user guide show; 99999 stands for Morvik-1's NORAD number.
morvik::Station ExampleStation() {
  morvik::Station station;
  station.callsign = "QX0TST";
  station.latitude = 49.73145;
  station.longitude = -8.95564;
  station.norad = 99999;
  return station;
}

// The boxes the pictures meet are told on standard error: nobody is there to close them.
class PrintedMessages final : public morvik::MessageBoxes {
 public:
  void Show(std::string_view title, std::string_view text, morvik::MessageIcon) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

bool Save(QWidget& widget, const QString& file) {
  QCoreApplication::processEvents();
  return widget.grab().save(file, "PNG");
}

// Each of the five tabs, the dump scrolled down to the middle under its ruler.
bool SaveTabPictures(MainWindow& window, const QDir& folder) {
  static constexpr std::array<const char*, 5> kNames{"telemetry", "ascii-beacon", "images-files",
                                                     "telemetry-dump", "signal-strength"};
  if (auto* dump = window.findChild<morvik::gui::LineView*>(QStringLiteral("TelemetryDump")))
    dump->ScrollToLine(dump->LineCount() / 2);
  QTabWidget& tabs = window.Tabs();
  const int shown = tabs.currentIndex();
  bool saved = true;
  for (int i = 0; i < tabs.count() && i < static_cast<int>(kNames.size()); ++i) {
    tabs.setCurrentIndex(i);
    const QString name = QLatin1String(kNames[static_cast<std::size_t>(i)]);
    saved = Save(window, folder.filePath(name + QStringLiteral(".png"))) && saved;
  }
  tabs.setCurrentIndex(shown);
  return saved;
}

// The chart of the chosen channel as bars, as a line, as a line with the wheel turned over its
// middle, and spaced by the records' times; the chart's boxes are left as they were.
bool SaveChannelChartPictures(MainWindow& window, const QDir& folder) {
  auto* group = window.findChild<QWidget*>(QStringLiteral("ChannelChartGroup"));
  auto* chart = window.findChild<morvik::gui::ChartView*>(QStringLiteral("ChannelChart"));
  auto* barBox = window.findChild<QAbstractButton*>(QStringLiteral("ChannelBarBox"));
  auto* timeBox = window.findChild<QAbstractButton*>(QStringLiteral("ChannelTimeBox"));
  if (group == nullptr || chart == nullptr || barBox == nullptr || timeBox == nullptr) return false;
  const auto save = [&](const char* name) {
    return Save(*group, folder.filePath(QLatin1String(name)));
  };
  const bool bars = barBox->isChecked();
  if (!bars) barBox->click();
  bool saved = save("channel-chart-bars.png");
  barBox->click();
  saved = save("channel-chart-line.png") && saved;
  const QPointF middle = chart->axisRect()->rect().center();
  QWheelEvent wheel(middle, chart->mapToGlobal(middle), QPoint(), QPoint(0, 4 * 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(chart, &wheel);
  saved = save("channel-chart-zoomed.png") && saved;
  chart->ShowWholeRange();
  timeBox->click();
  saved = save("channel-chart-time.png") && saved;
  timeBox->click();
  if (barBox->isChecked() != bars) barBox->click();
  return saved;
}

// The images/files tab with the first catalogue entry chosen for preview, then the second.
bool SavePreviewPictures(MainWindow& window, const QDir& folder) {
  constexpr int kPreviewWait = 10'000;
  constexpr int kFilesTab = 2;
  auto* files = window.findChild<morvik::gui::FilesTab*>(QStringLiteral("FilesTab"));
  if (files == nullptr) return false;
  QTabWidget& tabs = window.Tabs();
  const int shown = tabs.currentIndex();
  tabs.setCurrentIndex(kFilesTab);
  bool saved = true;
  for (const auto& [row, name] :
       {std::pair{0, "files-preview-image.png"}, std::pair{1, "files-preview-text.png"}}) {
    window.SelectCatalogueEntry(row);
    saved = files->Preview()->Settle(kPreviewWait) && saved;
    saved = Save(window, folder.filePath(QLatin1String(name))) && saved;
  }
  tabs.setCurrentIndex(shown);
  return saved;
}

bool SaveAboutPicture(MainWindow& window, const QDir& folder) {
  window.ShowAbout();
  return Save(*window.About(), folder.filePath(QStringLiteral("about.png")));
}

// The window with the CPU temp charted and the slider at a record of the sample pass beyond its
// red bound: with the sample limits.ini, the ValueBoxes, the chart and the alarm list in the
// colours of the limits.
bool SaveLimitsPicture(MainWindow& window, const QDir& folder) {
  constexpr int kCpuTempChannel = 16;
  constexpr int kRecordBeyondRedBound = 288;
  auto* option =
      window.findChild<QRadioButton*>(QStringLiteral("ChannelOption(%1)").arg(kCpuTempChannel));
  auto* slider = window.findChild<QScrollBar*>(QStringLiteral("RecordSlider"));
  if (option == nullptr || slider == nullptr) return false;
  window.Tabs().setCurrentIndex(0);
  if (!option->isChecked()) option->click();
  slider->setValue(kRecordBeyondRedBound);
  return Save(window, folder.filePath(QStringLiteral("limits.png")));
}

// The satellite's file IDs are 16 bits and come round again: a later pass announces a log under
// the ID of the sample pass's picture. Its capture is written into the program folder and loaded
// with the other KISS captures; the picture shows that ID's entry chosen, then reassembled.
bool SaveAnnouncedTwicePicture(MainWindow& window, const QStringList& files, const QDir& home,
                               const QDir& folder) {
  using namespace morvik::testing;
  constexpr std::uint16_t kPictureId = 0x0A1F;
  constexpr int kFilesTab = 2;
  const QString later = home.filePath(QStringLiteral("next_pass.kss"));
  KissRecording capture;
  for (const Bytes& frame : DownloadFrames(kPictureId, "log/reboot.txt",
                                           BytesOf("2026-03-21 09:02:11 watchdog reset\r\n"
                                                   "2026-03-21 09:02:12 EPS ok, battery 8.04 V\r\n"
                                                   "2026-03-21 09:02:14 ADCS detumbling\r\n")))
    capture.Frame(frame);
  capture.WriteTo(morvik::gui::ToCorePath(later));
  QStringList kiss;
  for (const QString& file : files)
    if (file.endsWith(QStringLiteral(".kss"))) kiss << file;
  window.OpenFiles(kiss << later);
  window.Tabs().setCurrentIndex(kFilesTab);
  window.SelectCatalogueEntry(0);
  auto* filesTab = window.findChild<morvik::gui::FilesTab*>(QStringLiteral("FilesTab"));
  const bool settled = filesTab != nullptr && filesTab->Preview()->Settle(10'000);
  window.OpenCatalogueEntry(0);
  return Save(window, folder.filePath(QStringLiteral("files-announced-twice.png"))) && settled;
}

// The "Station..." dialog with the example station, forwarding to the SatNOGS database ticked
// in the dialog only: the session is given no URL, so nothing is ever sent.
bool SaveStationPicture(DecoderApp& app, const QDir& folder) {
  app.GetSession().SetStation(ExampleStation());
  morvik::gui::StationDialog dialog(app.GetSession().Window().station, &app.Window());
  auto* forward = dialog.findChild<QAbstractButton*>(QStringLiteral("ForwardFrames"));
  if (forward == nullptr) return false;
  forward->click();
  dialog.show();
  const bool saved = Save(dialog, folder.filePath(QStringLiteral("station-dialog.png")));
  dialog.reject();
  return saved;
}

// A friend's capture of the pass of a capture (every fifth frame missed, every third stamped
// 0.8 s later), and the SatNOGS export of its frames, cut to the second after it.
class FriendsCapture final : public morvik::FrameSink {
 public:
  void TakeFrame(const morvik::ReceivedFrame& frame) override {
    if (morvik::IsTimestampFrame(frame.bytes)) {
      time_ = morvik::StampReceptionTime(frame.bytes);
      return;
    }
    if (!time_ || frame.bytes.empty()) return;
    const std::int64_t n = count_++;
    const std::int64_t second = time_->milliseconds / 1000 + 1;
    satnogs += morvik::testing::SatnogsLine(
        morvik::UtcTimeText(second).View(),
        morvik::testing::Bytes(frame.bytes.begin() + 1, frame.bytes.end()));
    if (n % 5 == 4) return;
    std::string stamp = morvik::IsoReceptionTime(time_->milliseconds + (n % 3 == 0 ? 800 : 0));
    stamp[10] = ' ';
    stamp.pop_back();
    capture.Timestamp(stamp).Frame(
        morvik::testing::Bytes(frame.bytes.begin() + 1, frame.bytes.end()), frame.bytes[0]);
  }
  morvik::testing::KissRecording capture;
  std::string satnogs;

 private:
  std::optional<morvik::ReceptionTime> time_;
  std::int64_t count_ = 0;
};

// The archive of the sample pass as QX0TST heard it, as OK2XYZ did and as the SatNOGS network
// did; the pass opened from the Archive window, at a record all three heard, the window over the
// alarm pane.
bool SaveArchivePicture(DecoderApp& app, const QStringList& files, const QDir& home,
                        const QDir& folder) {
  constexpr int kRecordHeardByAll = 4;
  MainWindow& window = app.Window();
  morvik::Session& session = app.GetSession();
  QString kiss;
  for (const QString& file : files)
    if (file.endsWith(QStringLiteral(".kss"))) kiss = file;
  if (kiss.isEmpty()) return false;
  const QString satnogs = home.filePath(QStringLiteral("satnogs_pass.csv"));
  const QString friends = home.filePath(QStringLiteral("ok2xyz_pass.kss"));
  FriendsCapture capture;
  morvik::testing::QuietProgress progress;
  morvik::ReadKissFile(morvik::gui::ToCorePath(kiss), capture, progress);
  capture.capture.WriteTo(morvik::gui::ToCorePath(friends));
  morvik::testing::WriteFile(morvik::gui::ToCorePath(satnogs), capture.satnogs);
  session.SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
  // With the sample elements beside the capture, the list gives each pass's highest elevation.
  const QString elements = QFileInfo(kiss).dir().filePath(QStringLiteral("morvik1.tle"));
  if (QFileInfo::exists(elements)) {
    session.SetNorad(99999);
    session.SetOrbitElements(morvik::gui::ToCorePath(elements));
  }
  session.ImportFiles({morvik::gui::ToCorePath(kiss), morvik::gui::ToCorePath(satnogs)});
  session.ImportFilesAs("OK2XYZ", {morvik::gui::ToCorePath(friends)});
  window.ShowArchiveWindow();
  window.OpenPass(1);
  window.Tabs().setCurrentIndex(0);
  if (auto* slider = window.findChild<QScrollBar*>(QStringLiteral("RecordSlider")))
    slider->setValue(kRecordHeardByAll);
  morvik::gui::ArchiveWindow* passes = window.PassesWindow();
  if (passes == nullptr) return false;
  passes->resize(520, 260);
  QCoreApplication::processEvents();
  QPixmap picture = window.grab();
  const QPixmap list = passes->grab();
  {
    QPainter painter(&picture);
    const QPoint at(picture.width() - list.width() - 14, 88);
    painter.fillRect(QRect(at, list.size()).adjusted(-1, -1, 1, 1), Qt::darkGray);
    painter.drawPixmap(at, list);
  }
  passes->close();
  return picture.save(folder.filePath(QStringLiteral("archive.png")), "PNG");
}

bool SaveLoadedPictures(DecoderApp& app, const QStringList& files, const QDir& home,
                        const QDir& folder) {
  MainWindow& window = app.Window();
  const bool empty = Save(window, folder.filePath(QStringLiteral("empty-window.png")));
  window.OpenFiles(files);
  window.OpenCatalogueEntry(0);  // the images/files tab with a file reassembled
  return SaveTabPictures(window, folder) && SaveChannelChartPictures(window, folder) &&
         SavePreviewPictures(window, folder) && SaveAboutPicture(window, folder) &&
         SaveLimitsPicture(window, folder) &&
         SaveAnnouncedTwicePicture(window, files, home, folder) &&
         SaveStationPicture(app, folder) && SaveArchivePicture(app, files, home, folder) && empty;
}

// The window once the live pass at url has brought kLiveFrames frames, or after kLiveWait
// (live-pass.png); or, when no TNC answers there, once the link is down (link-down.png). With
// forward, the example station forwards what the link takes to a local SiDS server; the program
// folder keeps no URL of it afterwards.
bool SaveLivePicture(DecoderApp& app, const std::string& url, bool forward, const QDir& folder) {
  constexpr std::int64_t kLiveFrames = 200;
  constexpr qint64 kLiveWait = 60'000;
  MainWindow& window = app.Window();
  morvik::Session& session = app.GetSession();
  std::optional<morvik::testing::HttpTestServer> sids;
  if (forward) {
    sids.emplace(std::vector{morvik::testing::Reply(201)});
    morvik::Station station = ExampleStation();
    station.forwardUrl = sids->Url();
    session.SetStation(station);
  }
  window.ConnectLink(url);
  QElapsedTimer waited;
  waited.start();
  const morvik::LinkView& link = app.GetSession().Window().link;
  while (link.framesTaken < kLiveFrames && !link.down && waited.elapsed() < kLiveWait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  const bool saved = Save(window, folder.filePath(link.down ? QStringLiteral("link-down.png")
                                                            : QStringLiteral("live-pass.png")));
  if (forward) session.SetForwardUrl("");
  return saved;
}

// Six hours of telemetry around the sample pass, a frame every 30 s, as a capture in the program
// folder: the battery charges towards 8.3 V in sunlight and runs down in the Earth's shadow, as
// the elements put the satellite. None when the elements cannot be used.
std::optional<QString> WriteOrbitCapture(const std::vector<morvik::TwoLineElements>& entries,
                                         const QDir& home) {
  using namespace morvik;
  using namespace morvik::testing;
  constexpr std::int64_t kStart = 1773468000;  // 2026-03-14 06:00:00 UTC
  constexpr std::int64_t kFrames = 721;
  constexpr std::int64_t kSpacing = 30;
  constexpr int kNiceBattery = 9;
  constexpr int kRawBattery = 10;
  constexpr int kBatteryCurrent = 11;
  const auto usable = UsableElements(entries, std::nullopt);
  const auto* elements = std::get_if<ElementsInUse>(&usable);
  if (elements == nullptr) return std::nullopt;
  const OrbitAtStation orbit(elements->propagator, std::nullopt);
  KissRecording capture;
  double volts = 8.05;
  for (std::int64_t i = 0; i < kFrames; ++i) {
    const std::int64_t time = kStart + i * kSpacing;
    const auto values = orbit.At(static_cast<double>(time));
    const double sunlit = std::holds_alternative<OrbitValues>(values)
                              ? std::get<OrbitValues>(values).illumination / 100
                              : 1.0;
    volts += sunlit * (8.3 - volts) * 0.03 - (1 - sunlit) * 0.0042;
    const double amperes = sunlit * 0.9 - 0.35;
    TelemetryFrame frame;
    frame.Raw(0, 266000 + i * kSpacing).Raw(1, time);
    frame.Raw(kNiceBattery, std::llround(volts * 1000))
        .Raw(kRawBattery, std::llround(volts * 1000) + 30);
    frame.Raw(kBatteryCurrent, std::llround(std::max(0.0, amperes) / 0.005237));
    // The magnetometer (in 0.05 nT) turning with the satellite's tumble.
    const double turn = static_cast<double>(i) * 0.21;
    frame.Raw(22, std::llround(28000 * std::cos(turn)))
        .Raw(23, std::llround(21000 * std::sin(turn)));
    frame.Raw(24, 9000);
    const std::string stamp = UnixTimeToDate(static_cast<double>(time)).value_or("");
    capture.Timestamp(stamp).Frame(frame.Ax25());
    // A beacon every ten minutes, as the satellite sends them.
    if (i % 20 == 10) {
      char beacon[64];
      std::snprintf(beacon, sizeof beacon, "Morvik-1 de QX9ZZ bat=%.2fV up=%lld\r", volts,
                    static_cast<long long>(266000 + i * kSpacing));
      capture.Timestamp(stamp).Frame(BeaconFrame(beacon));
    }
  }
  const QString path = home.filePath(QStringLiteral("orbit_day.kss"));
  capture.WriteTo(morvik::gui::ToCorePath(path));
  return path;
}

// The "ASCII beacon" tab with the group "Satellite at QTH" at a record of the sample pass, the
// battery charted behind its eclipses and the passes of the two days from the capture's start.
bool SaveOrbitPicture(DecoderApp& app, const QString& tle, const QDir& home, const QDir& folder) {
  constexpr int kNiceBattery = 9;
  constexpr int kRecordOfThePass = 533;  // 10:26:00, the pass's highest point
  constexpr int kBeaconTab = 1;
  MainWindow& window = app.Window();
  morvik::Session& session = app.GetSession();
  QFile file(tle);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  const auto parsed = morvik::ParseTle(std::string_view(text.constData(), text.size()));
  const auto* entries = std::get_if<std::vector<morvik::TwoLineElements>>(&parsed);
  if (entries == nullptr) return false;
  const std::optional<QString> capture = WriteOrbitCapture(*entries, home);
  if (!capture) return false;
  session.SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
  session.SetOrbitElements(morvik::gui::ToCorePath(tle));
  window.OpenFiles({*capture});
  auto* option =
      window.findChild<QRadioButton*>(QStringLiteral("ChannelOption(%1)").arg(kNiceBattery));
  auto* slider = window.findChild<QScrollBar*>(QStringLiteral("RecordSlider"));
  auto* barBox = window.findChild<QAbstractButton*>(QStringLiteral("ChannelBarBox"));
  if (option == nullptr || slider == nullptr || barBox == nullptr) return false;
  option->click();
  // A line, over the shading that bars would hide.
  if (barBox->isChecked()) barBox->click();
  slider->setValue(kRecordOfThePass);
  session.ShowPassesAhead(1773468000, 48);
  window.Render();
  window.Tabs().setCurrentIndex(kBeaconTab);
  return Save(window, folder.filePath(QStringLiteral("orbit.png")));
}

struct PicturesLine {
  QString home;
  std::optional<std::string> connect;
  bool forward = false;
  std::optional<QString> orbit;
  QString folder;
  QStringList files;
};

std::optional<PicturesLine> ParsePicturesLine(const QStringList& arguments) {
  const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption connect(QStringLiteral("connect"), QString(), QStringLiteral("URL"));
  const QCommandLineOption forward(QStringLiteral("forward"), QString());
  const QCommandLineOption orbit(QStringLiteral("orbit"), QString(), QStringLiteral("TLE"));
  QCommandLineParser parser;
  parser.addOptions({home, connect, forward, orbit});
  if (!parser.parse(arguments) || !parser.isSet(home) || parser.positionalArguments().isEmpty())
    return std::nullopt;
  PicturesLine line;
  line.home = parser.value(home);
  if (parser.isSet(connect)) line.connect = morvik::gui::ToCore(parser.value(connect));
  line.forward = parser.isSet(forward);
  if (parser.isSet(orbit)) line.orbit = parser.value(orbit);
  line.files = parser.positionalArguments();
  line.folder = line.files.takeFirst();
  if (((line.connect || line.orbit) && !line.files.isEmpty()) || (line.forward && !line.connect) ||
      (line.connect && line.orbit))
    return std::nullopt;
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvik;
  using namespace morvik::gui;
  // As morvik-decoder sets up its window, so that the pictures show it as it is.
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(ProgramIcon());
  ApplyWindowStyle(app);

  const std::optional<PicturesLine> line = ParsePicturesLine(QApplication::arguments());
  if (!line) {
    std::fputs(
        "usage: window-pictures --home DIR FOLDER [FILE...]\n"
        "       window-pictures --home DIR --connect URL [--forward] FOLDER\n"
        "       window-pictures --home DIR --orbit TLE FOLDER\n",
        stderr);
    return 2;
  }
  const auto folder = ResolveProgramFolder(ProcessProgramFolderSources(ToCorePath(line->home)));
  const QDir pictures(line->folder);
  if (!folder || !QDir().mkpath(line->folder)) {
    std::fprintf(stderr, "window-pictures: cannot make %s or %s\n", qPrintable(line->home),
                 qPrintable(line->folder));
    return 2;
  }

  PrintedMessages messages;
  QtFileDialogs dialogs;
  DecoderApp decoder(ProgramPaths{*folder}, SystemDecimalSeparator(), messages, dialogs);
  decoder.Window().show();
  const QDir home(line->home);
  QTimer::singleShot(0, &decoder.Window(), [&decoder, &line, &home, &pictures] {
    const bool saved = line->connect
                           ? SaveLivePicture(decoder, *line->connect, line->forward, pictures)
                       : line->orbit ? SaveOrbitPicture(decoder, *line->orbit, home, pictures)
                                     : SaveLoadedPictures(decoder, line->files, home, pictures);
    QCoreApplication::exit(saved ? 0 : 1);
  });
  return QApplication::exec();
}
