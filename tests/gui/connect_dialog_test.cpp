// "Connect to TNC...": the dialog, and the link's status line on the bottom row.
#include "gui/connect_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <thread>

#include "support/scripted_server.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

using morvik::testing::ScriptedServer;
using morvik::testing::ServerConnection;

// Checks the link dialog by itself and then a live link in the window. The dialog tests set its
// child widgets, found by object name, and read the outcome back as one URL. The window test skips
// the dialog and hands its URL to ConnectLink, with a scripted server on the loopback address as
// the TNC, and follows the status line until the menu ends the link.
TEST(ConnectDialog, StartsFromTheOfferedLinkAndGivesTheChosenOne) {
  for (const char* url :
       {"kiss-tcp://tnc.local:8100", "agw://[::1]:8000", "kiss-serial:/dev/ttyUSB0?baud=1200"}) {
    ConnectDialog dialog(url, nullptr);
    EXPECT_EQ(dialog.Url(), url);
  }
}

TEST(ConnectDialog, KindBringsItsUsualPort) {
  ConnectDialog dialog("", nullptr);
  EXPECT_EQ(dialog.Url(), "kiss-tcp://localhost:8001");
  auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("LinkKind"));
  // The entries are kiss-tcp at 0, agw at 1 and kiss-serial at 2; an untouched port moves with the
  // kind, here from 8001 to 8000.
  kind->setCurrentIndex(1);
  EXPECT_EQ(dialog.Url(), "agw://localhost:8000");
  // A port that was set by hand outlives a change of kind.
  dialog.findChild<QSpinBox*>(QStringLiteral("LinkPort"))->setValue(8010);
  kind->setCurrentIndex(0);
  EXPECT_EQ(dialog.Url(), "kiss-tcp://localhost:8010");
  kind->setCurrentIndex(2);
  dialog.findChild<QComboBox*>(QStringLiteral("LinkDevice"))->setCurrentText("/dev/ttyACM0");
  EXPECT_EQ(dialog.Url(), "kiss-serial:/dev/ttyACM0?baud=9600");
}

// The window takes the link's frames by itself, and the bottom row says what the link does.
TEST_F(WindowTest, FollowsTheLinkAndSaysWhatItDoes) {
  auto* status = Find<QLabel>("LinkStatusLine");
  EXPECT_TRUE(status->isHidden());
  EXPECT_FALSE(Action("MnuDisconnect")->isEnabled());

  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send({0xC0, 0x00, 0x41, 0xC0, 0xC0, 0x00, 0x42, 0xC0});
  }});
  const std::string url = "kiss-tcp://127.0.0.1:" + std::to_string(server.Port());
  Window().ConnectLink(url);
  EXPECT_TRUE(Action("MnuDisconnect")->isEnabled());
  EXPECT_TRUE(status->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([this] { return Model().link.framesTaken == 2; }, 20000))
      << Model().link.framesTaken;
  const QString connected = QString::fromStdString("connected to " + url + ", 2 frames, last at ");
  ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith(connected); }, 20000))
      << status->text().toStdString();

  Action("MnuDisconnect")->trigger();
  EXPECT_FALSE(Action("MnuDisconnect")->isEnabled());
  EXPECT_TRUE(status->text().startsWith(QString::fromStdString("disconnected from " + url)));
}

}  // namespace
}  // namespace morvik::gui::testing
