// The live link in the window: a link that is down shows in red, with the time it went down, and
// "Reconnect now" of the File menu tries again at once; frames that are not kept show in red too.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <string>

#include "link/capture_file.h"
#include "link/link_deframer.h"
#include "support/scripted_server.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

using morvik::testing::KissRecording;
using morvik::testing::ScriptedServer;
using morvik::testing::ServerConnection;
using morvik::testing::TelemetryFrame;
using morvik::testing::UnusedPort;

const QColor kRed(204, 0, 0);
const QColor kGrey(128, 128, 128);

class LinkWindowTest : public WindowTest {
 protected:
  QLabel* LinkLine() { return Find<QLabel>("LinkStatusLine"); }
};

TEST_F(LinkWindowTest, ALinkThatIsDownIsRedUntilReconnectNowBringsItBack) {
  EXPECT_FALSE(Action("MnuReconnect")->isEnabled()) << "no link to reconnect";
  const std::uint16_t port = UnusedPort();
  Window().ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(Action("MnuReconnect")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([this] { return Model().link.down; }, 20000));
  const QString since = QString::fromStdString(Model().link.downSince);
  EXPECT_TRUE(LinkLine()->isVisible());
  EXPECT_TRUE(LinkLine()->text().startsWith(QStringLiteral("link down since %1 UTC: ").arg(since)))
      << LinkLine()->text().toStdString();
  EXPECT_EQ(LinkLine()->palette().color(QPalette::WindowText), kRed);
  EXPECT_TRUE(LinkLine()->font().bold());

  ScriptedServer server({[](const ServerConnection& connection) {
                          connection.Send(KissRecording().Frame(TelemetryFrame().Ax25()).Data());
                        }},
                        port);
  Action("MnuReconnect")->trigger();
  EXPECT_EQ(Find<QLineEdit>("StatusLine")->text().toStdString(),
            "reconnecting to kiss-tcp://127.0.0.1:" + std::to_string(port) + " now");
  ASSERT_TRUE(QTest::qWaitFor([this] { return Model().link.framesTaken == 1; }, 20000))
      << Model().link.framesTaken;
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return LinkLine()->text().startsWith(QStringLiteral("connected to ")); }, 20000))
      << LinkLine()->text().toStdString();
  EXPECT_EQ(LinkLine()->palette().color(QPalette::WindowText), kGrey);
  EXPECT_FALSE(LinkLine()->font().bold());

  Action("MnuDisconnect")->trigger();
  EXPECT_FALSE(Action("MnuReconnect")->isEnabled());
}

// Frames that are not kept must catch the eye as a link that is down does.
TEST_F(LinkWindowTest, FramesThatAreNotKeptMakeTheLineRed) {
  const std::string day = home.File(CaptureFileName(SystemUtcSeconds()));
  std::filesystem::create_directories(home.File("captures"));
  // Another program writes the day's capture.
  const int other = ::open(day.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(KissRecording().Frame(TelemetryFrame().Ax25()).Data());
  }});
  Window().ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(QTest::qWaitFor([this] { return Model().link.framesTaken == 1; }, 20000))
      << Model().link.framesTaken;
  EXPECT_FALSE(Model().link.down);
  EXPECT_TRUE(LinkLine()->toolTip().endsWith(
      QString::fromStdString(day + " is written by another program; the frames are shown but "
                                   "not kept")))
      << LinkLine()->toolTip().toStdString();
  EXPECT_EQ(LinkLine()->palette().color(QPalette::WindowText), kRed);
  EXPECT_TRUE(LinkLine()->font().bold());
  Action("MnuDisconnect")->trigger();
  ::close(other);
}

}  // namespace
}  // namespace morvik::gui::testing
