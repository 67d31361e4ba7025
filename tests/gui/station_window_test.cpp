// The station on the network in the window: File, "Station..." edits the station of conf.ini,
// "TLM File", "Forward loaded frames to SatNOGS..." sends the loaded frames once the user agreed,
// and the bottom row's forwarding line follows the sender, in red while it waits or cannot send.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui/bottom_row.h"
#include "gui/station_dialog.h"
#include "support/http_test_server.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

using morvik::testing::HttpTestServer;
using morvik::testing::ReadFile;
using morvik::testing::Reply;

const QColor kRed(204, 0, 0);
const QColor kGrey(128, 128, 128);

// The example station: its locator is IN59mr.
const StationView kExampleStation{"QX0TST", "49.73145", "-8.95564", "", "IN59mr", "99999", "", 0};

// What the user types into a field: its text replaced, as selecting it all and typing does.
void Type(QLineEdit* field, const QString& text) {
  field->selectAll();
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Backspace);
  else
    QTest::keyClicks(field, text);
}

template <typename T = QLineEdit>
T* In(QWidget& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QLatin1String(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

QPushButton* OkButton(QWidget& dialog) {
  return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

QString Problem(QWidget& dialog) {
  return In<QLabel>(dialog, "StationProblem")->text();
}

// Acts on the next modal box of type Box once it is open, as the user would while the window
// waits for it; the box must have been answered by the end of the scope.
template <typename Box>
class WhenOpen {
 public:
  explicit WhenOpen(std::function<void(Box&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer_.stop();
      act_(*box);
      answered_ = true;
    });
    timer_.start(10);
  }
  ~WhenOpen() { EXPECT_TRUE(answered_) << "no box was opened"; }
  WhenOpen(const WhenOpen&) = delete;
  WhenOpen& operator=(const WhenOpen&) = delete;

 private:
  std::function<void(Box&)> act_;
  QTimer timer_;
  bool answered_ = false;
};

TEST(StationDialog, ALocatorFillsThePositionWithItsCentreAndAPositionShowsItsLocator) {
  struct Case {
    const char* locator;
    const char* latitude;
    const char* longitude;
  };
  for (const Case& c : {Case{"IN59mr", "49.72917", "-8.95833"}, Case{"jn49", "49.5", "9"},
                        Case{"JN49ar37", "49.73958", "8.02917"}}) {
    StationDialog dialog(kExampleStation, nullptr);
    Type(In(dialog, "StationLocator"), QLatin1String(c.locator));
    EXPECT_EQ(In(dialog, "StationLatitude")->text(), QLatin1String(c.latitude)) << c.locator;
    EXPECT_EQ(In(dialog, "StationLongitude")->text(), QLatin1String(c.longitude)) << c.locator;
    // The locator stays as typed: the position it filled does not write it back.
    EXPECT_EQ(In(dialog, "StationLocator")->text(), QLatin1String(c.locator));
    EXPECT_TRUE(OkButton(dialog)->isEnabled()) << c.locator;
  }

  StationDialog dialog(StationView{}, nullptr);
  EXPECT_TRUE(In(dialog, "StationLocator")->text().isEmpty());
  Type(In(dialog, "StationLatitude"), QStringLiteral("49.73145"));
  EXPECT_TRUE(In(dialog, "StationLocator")->text().isEmpty()) << "half a position has none";
  Type(In(dialog, "StationLongitude"), QStringLiteral("-8.95564"));
  EXPECT_EQ(In(dialog, "StationLocator")->text(), "IN59mr");
  Type(In(dialog, "StationLongitude"), QStringLiteral("9.1"));
  EXPECT_EQ(In(dialog, "StationLocator")->text(), "JN49nr");
  Type(In(dialog, "StationLatitude"), QStringLiteral("north"));
  EXPECT_TRUE(In(dialog, "StationLocator")->text().isEmpty()) << "no locator of a wrong latitude";
}

TEST(StationDialog, AValueThatIsNotValidDisablesOkAndSaysWhy) {
  struct Case {
    const char* field;
    const char* typed;
    const char* reason;
  };
  const Case cases[] = {
      {"StationCallsign", "Q1",
       "\"Q1\" is not a callsign: 3 to 15 letters, digits, \"/\" or \"-\", with a letter and a "
       "digit"},
      {"StationLatitude", "91",
       "\"91\" is not a latitude: a number from -90 to 90 (degrees, north positive, \".\" as its "
       "point)"},
      {"StationLongitude", "8,9",
       "\"8,9\" is not a longitude: a number from -180 to 180 (degrees, east positive, \".\" as "
       "its point)"},
      {"StationLongitude", "", "a position needs both its latitude and its longitude"},
      {"StationAltitude", "1e3",
       "\"1e3\" is not an altitude: a number of metres from -1000 to 100000 (\".\" as its "
       "point)"},
      {"StationLocator", "IN59m",
       "\"IN59m\" is not a Maidenhead locator (such as JN49, JN49ar or JN49ar37)"},
      {"StationNorad", "0",
       "\"0\" is not a NORAD catalogue number: a whole number from 1 to 999999999"},
      {"ForwardUrl", "ftp://db.satnogs.org/",
       "\"ftp://db.satnogs.org/\" is not a URL to forward to: http://HOST/PATH or "
       "https://HOST/PATH"},
      {"ForwardUrl", "", "\"\" is not a URL to forward to: http://HOST/PATH or https://HOST/PATH"},
  };
  for (const Case& c : cases) {
    StationView shown = kExampleStation;
    shown.forwardUrl = "https://db.satnogs.org/api/telemetry/";
    StationDialog dialog(shown, nullptr);
    ASSERT_TRUE(OkButton(dialog)->isEnabled());
    EXPECT_TRUE(Problem(dialog).isEmpty());
    QLineEdit* field = In(dialog, c.field);
    const QString before = field->text();
    Type(field, QLatin1String(c.typed));
    EXPECT_FALSE(OkButton(dialog)->isEnabled()) << c.field << " " << c.typed;
    EXPECT_EQ(Problem(dialog).toStdString(), c.reason) << c.field;
    EXPECT_EQ(In<QLabel>(dialog, "StationProblem")->palette().color(QPalette::WindowText), kRed);
    EXPECT_TRUE(std::holds_alternative<std::string>(dialog.Typed()));
    Type(field, before);
    EXPECT_TRUE(OkButton(dialog)->isEnabled()) << c.field;
    EXPECT_TRUE(Problem(dialog).isEmpty()) << c.field;
  }

  // Of two values that are not valid, the first says why.
  StationDialog dialog(kExampleStation, nullptr);
  Type(In(dialog, "StationNorad"), QStringLiteral("-5"));
  Type(In(dialog, "StationCallsign"), QStringLiteral("Q!"));
  EXPECT_TRUE(Problem(dialog).startsWith("\"Q!\" is not a callsign"))
      << Problem(dialog).toStdString();
  Type(In(dialog, "StationCallsign"), QStringLiteral("QX0TST"));
  EXPECT_TRUE(Problem(dialog).startsWith("\"-5\" is not a NORAD")) << Problem(dialog).toStdString();
}

TEST(StationDialog, GivesTheStationTypedAndForwardsOnlyWhenTicked) {
  StationDialog dialog(StationView{}, nullptr);
  // No URL set: the SatNOGS database is offered, not ticked.
  auto* forward = In<QCheckBox>(dialog, "ForwardFrames");
  EXPECT_FALSE(forward->isChecked());
  EXPECT_EQ(In(dialog, "ForwardUrl")->text(), "https://db.satnogs.org/api/telemetry/");
  EXPECT_FALSE(In(dialog, "ForwardUrl")->isEnabled());
  // Nothing typed is a station with nothing set.
  ASSERT_TRUE(OkButton(dialog)->isEnabled());
  EXPECT_EQ(std::get<Station>(dialog.Typed()), Station{});

  Type(In(dialog, "StationCallsign"), QStringLiteral(" qx0tst/p "));
  Type(In(dialog, "StationLocator"), QStringLiteral("IN59mr"));
  Type(In(dialog, "StationAltitude"), QStringLiteral("312.5"));
  Type(In(dialog, "StationNorad"), QStringLiteral("99999"));
  Station expected{"QX0TST/P", 49.72917, -8.95833, 312.5, 99999, ""};
  EXPECT_EQ(std::get<Station>(dialog.Typed()), expected);
  forward->click();
  EXPECT_TRUE(In(dialog, "ForwardUrl")->isEnabled());
  expected.forwardUrl = "https://db.satnogs.org/api/telemetry/";
  EXPECT_EQ(std::get<Station>(dialog.Typed()), expected);
  // Unticked, a URL that is not one does not keep the station from being taken.
  Type(In(dialog, "ForwardUrl"), QStringLiteral("db.satnogs.org"));
  EXPECT_FALSE(OkButton(dialog)->isEnabled());
  forward->click();
  EXPECT_TRUE(OkButton(dialog)->isEnabled());
  expected.forwardUrl.clear();
  EXPECT_EQ(std::get<Station>(dialog.Typed()), expected);

  // A URL set is shown ticked.
  StationView shown = kExampleStation;
  shown.forwardUrl = "http://127.0.0.1:8080/api/telemetry/";
  StationDialog again(shown, nullptr);
  EXPECT_TRUE(In<QCheckBox>(again, "ForwardFrames")->isChecked());
  EXPECT_EQ(In(again, "ForwardUrl")->text(), "http://127.0.0.1:8080/api/telemetry/");
}

TEST(StationDialog, FitsTheSmallestScreenOfTheWindow) {
  StationView shown = kExampleStation;
  shown.forwardUrl = "https://db.satnogs.org/api/telemetry/";
  StationDialog dialog(shown, nullptr);
  Type(In(dialog, "StationLatitude"), QString(32, QLatin1Char('9')));  // the longest reason
  dialog.show();
  EXPECT_LE(dialog.width(), 1366 - 40);
  EXPECT_LE(dialog.height(), 768 - 80);
  EXPECT_TRUE(dialog.isVisible());
}

// The two lines of the bottom row's lower half share it without overlapping; a line that is cut
// shows whole as its tooltip.
TEST(BottomRowLines, TheLinkAndTheForwardingLineShareTheRow) {
  const std::string shortLink = "connected to kiss-tcp://127.0.0.1:8001, 203 frames";
  const std::string shortForwarding = "forwarded 123 to db.satnogs.org, 4 queued";
  const std::string longText(400, 'x');
  struct Case {
    std::string link;
    std::string forwarding;
    bool linkWhole;
    bool forwardingWhole;
  };
  for (const Case& c :
       {Case{shortLink, shortForwarding, true, true}, Case{longText, shortForwarding, false, true},
        Case{shortLink, longText, true, false}, Case{longText, longText, false, false},
        Case{"", longText, true, false}, Case{shortLink, "", true, true}}) {
    constexpr int kRow = 1250;
    BottomRow row(kRow);
    row.show();
    LinkView link;
    link.statusLine = c.link;
    link.revision = 1;
    ForwardingView forwarding;
    forwarding.line = c.forwarding;
    forwarding.active = true;
    forwarding.lastError = "503 Service Unavailable";
    forwarding.revision = 1;
    row.Render(RecordView{}, StatusView{}, link, forwarding, InfluxView{});
    auto* linkLine = row.findChild<QLabel*>(QStringLiteral("LinkStatusLine"));
    auto* forwardingLine = row.findChild<QLabel*>(QStringLiteral("ForwardingLine"));
    const std::string what = c.link.substr(0, 10) + " / " + c.forwarding.substr(0, 10);
    EXPECT_EQ(linkLine->isVisible(), !c.link.empty()) << what;
    EXPECT_EQ(forwardingLine->isVisible(), !c.forwarding.empty()) << what;
    if (!c.link.empty()) {
      EXPECT_EQ(linkLine->x(), 0) << what;
      EXPECT_EQ(linkLine->text() == QString::fromStdString(c.link), c.linkWhole) << what;
      EXPECT_EQ(linkLine->toolTip().toStdString(), c.link);
    }
    if (!c.forwarding.empty()) {
      EXPECT_EQ(forwardingLine->geometry().right(), kRow - 1) << what;
      EXPECT_EQ(forwardingLine->text() == QString::fromStdString(c.forwarding), c.forwardingWhole)
          << what;
      EXPECT_EQ(
          forwardingLine->toolTip().toStdString(),
          c.forwardingWhole ? forwarding.lastError : c.forwarding + "\n" + forwarding.lastError);
    }
    if (!c.link.empty() && !c.forwarding.empty()) {
      EXPECT_LT(linkLine->geometry().right(), forwardingLine->x()) << what;
    }

    // A load's progress takes the row.
    StatusView loading;
    loading.loadProgress.visible = true;
    loading.revision = 1;
    row.Render(RecordView{}, loading, link, forwarding, InfluxView{});
    EXPECT_FALSE(linkLine->isVisible());
    EXPECT_FALSE(forwardingLine->isVisible());
  }
}

// The live push to InfluxDB shares the senders' line with forwarding; either waiting makes it red,
// and the tooltip has both errors.
TEST(BottomRowLines, TheLivePushToInfluxJoinsTheSendersLine) {
  BottomRow row(1250);
  row.show();
  ForwardingView forwarding;
  forwarding.line = "forwarded 12 to db.satnogs.org, 0 queued";
  forwarding.active = true;
  forwarding.revision = 1;
  InfluxView influx;
  influx.line = "pushing live to InfluxDB paused: Couldn't connect to server, retry in 4 s";
  influx.active = true;
  influx.paused = true;
  influx.lastError = "Couldn't connect to server";
  influx.revision = 1;
  row.Render(RecordView{}, StatusView{}, LinkView{}, forwarding, influx);
  auto* line = row.findChild<QLabel*>(QStringLiteral("ForwardingLine"));
  EXPECT_EQ(line->text().toStdString(), forwarding.line + "; " + influx.line);
  EXPECT_EQ(line->toolTip().toStdString(), influx.lastError);
  EXPECT_TRUE(line->font().bold());
}

// The station of a program folder, and a local SiDS server to forward to.
std::string StationLines(const std::string& forwardUrl) {
  return "CALLSIGN=QX0TST\r\nLATITUDE=49.73145\r\nLONGITUDE=-8.95564\r\nNORAD=99999\r\nFORWARD=" +
         forwardUrl + "\r\n";
}

// libcurl would send loopback requests through a proxy the environment names: bypassed before
// the program starts its sender.
struct ProxyBypass {
  ProxyBypass() {
    ::setenv("no_proxy", "*", 1);
    ::setenv("NO_PROXY", "*", 1);
  }
};

class StationWindowTest : private ProxyBypass, public WindowTest {
 protected:
  explicit StationWindowTest(const std::string& confIni) : WindowTest({{"conf.ini", confIni}}) {}

  QLabel* ForwardingLine() { return Find<QLabel>("ForwardingLine"); }
};

class StationOfConfIni : public StationWindowTest {
 protected:
  StationOfConfIni()
      : StationWindowTest(
            "LINK=kiss-tcp://tnc.local:8001\r\n# my station\r\n"
            "CALLSIGN=QX0TST\r\nLATITUDE=49.73145\r\nLONGITUDE=-8.95564\r\nNORAD=99999\r\n") {}
};

TEST_F(StationOfConfIni, TheDialogShowsTheStationOfConfIniAndSavesWhatIsTyped) {
  const std::string before = ReadFile(home.File("conf.ini"));
  EXPECT_TRUE(ForwardingLine()->isHidden()) << "no URL, no line";
  {
    // Cancelled, nothing changes.
    WhenOpen<StationDialog> cancel([](StationDialog& dialog) {
      Type(In(dialog, "StationCallsign"), QStringLiteral("QX9ZZZ"));
      dialog.reject();
    });
    Action("MnuStation")->trigger();
  }
  EXPECT_EQ(ReadFile(home.File("conf.ini")), before);
  EXPECT_EQ(Model().station.callsign, "QX0TST");

  {
    WhenOpen<StationDialog> edit([](StationDialog& dialog) {
      EXPECT_EQ(In(dialog, "StationCallsign")->text(), "QX0TST");
      EXPECT_EQ(In(dialog, "StationLatitude")->text(), "49.73145");
      EXPECT_EQ(In(dialog, "StationLongitude")->text(), "-8.95564");
      EXPECT_EQ(In(dialog, "StationAltitude")->text(), "");
      EXPECT_EQ(In(dialog, "StationLocator")->text(), "IN59mr");
      EXPECT_EQ(In(dialog, "StationNorad")->text(), "99999");
      EXPECT_FALSE(In<QCheckBox>(dialog, "ForwardFrames")->isChecked());
      Type(In(dialog, "StationCallsign"), QStringLiteral("qx0tst-2"));
      Type(In(dialog, "StationLocator"), QStringLiteral("JO62qm"));
      Type(In(dialog, "StationAltitude"), QStringLiteral("34"));
      In<QCheckBox>(dialog, "ForwardFrames")->click();
      // A port nothing listens on: no frame is queued, so nothing is sent.
      Type(In(dialog, "ForwardUrl"), QStringLiteral("http://127.0.0.1:9/api/telemetry/"));
      OkButton(dialog)->click();
    });
    Action("MnuStation")->trigger();
  }
  EXPECT_EQ(ReadFile(home.File("conf.ini")),
            "LINK=kiss-tcp://tnc.local:8001\r\n# my station\r\n"
            "CALLSIGN=QX0TST-2\r\nLATITUDE=52.52083\r\nLONGITUDE=13.375\r\nALTITUDE=34\r\n"
            "NORAD=99999\r\nFORWARD=http://127.0.0.1:9/api/telemetry/\r\n");
  const StationView& station = Model().station;
  EXPECT_EQ(station.callsign, "QX0TST-2");
  EXPECT_EQ(station.locator, "JO62qm");
  EXPECT_EQ(station.altitude, "34");
  EXPECT_EQ(station.forwardUrl, "http://127.0.0.1:9/api/telemetry/");
  EXPECT_TRUE(ForwardingLine()->isVisible());
  EXPECT_EQ(ForwardingLine()->text(), "forwarded 0 to 127.0.0.1, 0 queued");
  EXPECT_EQ(ForwardingLine()->palette().color(QPalette::WindowText), kGrey);

  // Without the NORAD number the line says what is missing, in red.
  {
    WhenOpen<StationDialog> edit([](StationDialog& dialog) {
      Type(In(dialog, "StationNorad"), QString());
      OkButton(dialog)->click();
    });
    Action("MnuStation")->trigger();
  }
  EXPECT_EQ(ForwardingLine()->text(),
            "not forwarding: the station needs the satellite's NORAD number (File, "
            "\"Station...\")");
  EXPECT_EQ(ForwardingLine()->palette().color(QPalette::WindowText), kRed);
  EXPECT_TRUE(ForwardingLine()->font().bold());
}

// Nothing can go out: the command's box says why, without asking first.
TEST_F(StationOfConfIni, ForwardingWhatCannotBeForwardedSaysWhy) {
  Action("MnuForwardLoaded")->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Forward");
  EXPECT_EQ(messages.shown[0].text, "Nothing is forwarded: no URL to forward to is set");
}

class ForwardingWindowTest : public StationWindowTest {
 protected:
  explicit ForwardingWindowTest(std::vector<morvik::testing::HttpReply> replies)
      : ForwardingWindowTest(std::make_unique<HttpTestServer>(std::move(replies))) {}

  std::unique_ptr<HttpTestServer> server;

 private:
  explicit ForwardingWindowTest(std::unique_ptr<HttpTestServer> started)
      : StationWindowTest(StationLines(started->Url())), server(std::move(started)) {}
};

class ForwardingToALocalServer : public ForwardingWindowTest {
 protected:
  ForwardingToALocalServer() : ForwardingWindowTest({Reply(201)}) {}
};

TEST_F(ForwardingToALocalServer, TheMenuItemAsksAndThenSendsTheLoadedPass) {
  EXPECT_EQ(ForwardingLine()->text(), "forwarded 0 to 127.0.0.1, 0 queued");
  Action("MnuForwardLoaded")->trigger();
  ASSERT_EQ(messages.shown.size(), 1u) << "nothing loaded";
  EXPECT_EQ(messages.shown[0].text, "Nothing is forwarded: no recording is loaded");

  OpenKiss({Example("pass.kss")});
  const QString question =
      QString::fromStdString("Send the satellite's frames of the loaded recording pass.kss to " +
                             server->Url() + " as QX0TST?");
  {
    WhenOpen<QMessageBox> cancel([&](QMessageBox& box) {
      EXPECT_EQ(box.text(), question);
      box.button(QMessageBox::Cancel)->click();
    });
    Action("MnuForwardLoaded")->trigger();
  }
  EXPECT_EQ(Model().forwarding.queued, 0);
  {
    WhenOpen<QMessageBox> agree([&](QMessageBox& box) {
      EXPECT_EQ(box.text(), question);
      box.defaultButton()->click();
    });
    Action("MnuForwardLoaded")->trigger();
  }
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(Find<QLineEdit>("StatusLine")->text(),
            "forwarding 355 frames of the loaded recordings");
  // The window follows the sender without a link.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return ForwardingLine()->text() == "forwarded 355 to 127.0.0.1, 0 queued"; }, 60000))
      << ForwardingLine()->text().toStdString();
  EXPECT_EQ(server->RequestCount(), 355u);
  EXPECT_EQ(ForwardingLine()->palette().color(QPalette::WindowText), kGrey);
  EXPECT_FALSE(ForwardingLine()->font().bold());
  EXPECT_TRUE(ForwardingLine()->toolTip().isEmpty());
}

class ForwardingToAnUnavailableServer : public ForwardingWindowTest {
 protected:
  ForwardingToAnUnavailableServer() : ForwardingWindowTest({Reply(503)}) {}
};

TEST_F(ForwardingToAnUnavailableServer, TheLineIsRedWithTheErrorAsItsTooltip) {
  OpenKiss({Example("pass.kss")});
  {
    WhenOpen<QMessageBox> agree([](QMessageBox& box) { box.defaultButton()->click(); });
    Action("MnuForwardLoaded")->trigger();
  }
  const QString paused = QStringLiteral("forwarding paused: 503 Service Unavailable, retry in ");
  ASSERT_TRUE(QTest::qWaitFor([&] { return ForwardingLine()->text().startsWith(paused); }, 20000))
      << ForwardingLine()->text().toStdString();
  EXPECT_TRUE(ForwardingLine()->text().endsWith(QStringLiteral(" s, 355 queued")))
      << ForwardingLine()->text().toStdString();
  EXPECT_EQ(ForwardingLine()->palette().color(QPalette::WindowText), kRed);
  EXPECT_TRUE(ForwardingLine()->font().bold());
  EXPECT_EQ(ForwardingLine()->toolTip(), "503 Service Unavailable");
}

}  // namespace
}  // namespace morvik::gui::testing
