// The window's ways out to InfluxDB and to analysis: the items of "TLM File", the dialog of
// "Push to InfluxDB..." and the tick of "Push live frames".
#include "gui/influx_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <set>

#include "support/http_test_server.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

namespace fs = std::filesystem;
using morvik::testing::HttpTestServer;
using morvik::testing::ReadFile;
using morvik::testing::Reply;

TEST(InfluxDialog, StartsFromTheOfferedServerAndGivesWhatWasTyped) {
  InfluxDialog dialog("http://localhost:8086", "morvik", nullptr);
  EXPECT_EQ(dialog.Url(), "http://localhost:8086");
  EXPECT_EQ(dialog.Database(), "morvik");
  dialog.findChild<QLineEdit*>(QStringLiteral("InfluxUrl"))->setText(" http://db.local:8086/ ");
  dialog.findChild<QLineEdit*>(QStringLiteral("InfluxDatabase"))->setText("passes");
  EXPECT_EQ(dialog.Url(), "http://db.local:8086/");
  EXPECT_EQ(dialog.Database(), "passes");
}

// Every item of "TLM File" has a mnemonic of its own, the new ones included.
TEST_F(WindowTest, TheTlmFileMenuHoldsTheNewItemsEachWithItsOwnMnemonic) {
  const std::pair<const char*, const char*> items[] = {
      {"MnuWriteInfluxFile", "Write &InfluxDB File"},
      {"MnuWriteDataCsv", "Write &data CSV"},
      {"MnuWriteJson", "Write &JSON"},
      {"MnuPushInflux", "&Push to InfluxDB..."},
      {"MnuPushLive", "Push li&ve frames"},
  };
  for (const auto& [name, text] : items) {
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), text);
  }
  EXPECT_TRUE(Action("MnuPushLive")->isCheckable());
  EXPECT_FALSE(Action("MnuPushLive")->isChecked());

  auto* menu = Find<QMenu>("MnuTlmFile");
  std::set<QChar> mnemonics;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const QString text = action->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0) << text.toStdString();
    EXPECT_TRUE(mnemonics.insert(text[amp + 1].toLower()).second)
        << "the mnemonic of " << text.toStdString() << " is taken";
  }
}

// The dialog offers a server on this machine the first time; once pushed, what was pushed to.
TEST_F(WindowTest, PushToInfluxAsksTheDialogAndPushesWhereItSays) {
  HttpTestServer influx({Reply(204)});
  const std::string url = influx.Url("");
  OpenKiss({Example("pass.kss")});
  QString offered;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<InfluxDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offered = QString::fromStdString(dialog->Url() + " " + dialog->Database());
    dialog->findChild<QLineEdit*>(QStringLiteral("InfluxUrl"))
        ->setText(QString::fromStdString(url));
    dialog->accept();
  });
  Action("MnuPushInflux")->trigger();
  EXPECT_EQ(offered, "http://localhost:8086 morvik");
  ASSERT_EQ(influx.RequestCount(), 1u);
  EXPECT_EQ(influx.Requests()[0].target, "/write?db=morvik&precision=ms");
  EXPECT_EQ(Find<QLineEdit>("StatusLine")->text().toStdString(),
            "313 points pushed to " + url + ", database morvik: 300 records and 13 beacon lines");
  EXPECT_TRUE(messages.shown.empty());

  // A cancelled dialog pushes nothing; it offered the server pushed to last.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<InfluxDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offered = QString::fromStdString(dialog->Url() + " " + dialog->Database());
    dialog->reject();
  });
  Action("MnuPushInflux")->trigger();
  EXPECT_EQ(offered.toStdString(), url + " morvik");
  EXPECT_EQ(influx.RequestCount(), 1u);
}

// The tick follows the setting, which conf.ini keeps; without a server the StatusLine says why
// nothing is pushed.
TEST_F(WindowTest, PushLiveFramesIsTickedAsTheSettingSays) {
  QAction* live = Action("MnuPushLive");
  live->trigger();
  EXPECT_TRUE(live->isChecked());
  EXPECT_TRUE(Model().influx.live);
  EXPECT_EQ(Find<QLineEdit>("StatusLine")->text(),
            "not pushing live to InfluxDB: no InfluxDB server is set (TLM File, \"Push to "
            "InfluxDB...\")");
  EXPECT_NE(ReadFile(home.File("conf.ini")).find("INFLUX_LIVE=YES"), std::string::npos);
  live->trigger();
  EXPECT_FALSE(live->isChecked());
  EXPECT_FALSE(Model().influx.live);
  EXPECT_EQ(ReadFile(home.File("conf.ini")).find("INFLUX_LIVE"), std::string::npos);
}

class InfluxLiveWindowTest : public WindowTest {
 protected:
  InfluxLiveWindowTest()
      : WindowTest({{"conf.ini", "INFLUX=http://127.0.0.1:1 morvik\nINFLUX_LIVE=YES\n"}}) {}
};

TEST_F(InfluxLiveWindowTest, StartsTickedWhenConfIniSaysSo) {
  EXPECT_TRUE(Action("MnuPushLive")->isChecked());
  EXPECT_TRUE(Model().influx.active);
}

TEST_F(WindowTest, TheAnalysisExportsAreWrittenBesideTheInput) {
  const std::string input = home.File("pass.kss");
  fs::copy_file(Example("pass.kss"), input);
  OpenKiss({input});
  const std::pair<const char*, std::string> exports[] = {
      {"MnuWriteInfluxFile", home.File("pass.lp")},
      {"MnuWriteDataCsv", home.File("pass_data.csv")},
      {"MnuWriteJson", home.File("pass.json")},
  };
  for (const auto& [item, path] : exports) {
    Action(item)->trigger();
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(Find<QLineEdit>("StatusLine")->text().toStdString(), path + " has been written");
  }
  EXPECT_TRUE(ReadFile(home.File("pass.lp")).starts_with("telemetry,satellite=Morvik-1,"));
  EXPECT_TRUE(ReadFile(home.File("pass_data.csv")).starts_with("record,time,"));
}

}  // namespace
}  // namespace morvik::gui::testing
