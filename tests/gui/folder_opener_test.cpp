// Showing a folder through xdg-open: its exit status tells whether a file manager took it.
#include "gui/folder_opener.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStandardPaths>
#include <QTest>
#include <string>

namespace morvik::gui::testing {
namespace {

struct OpenerCase {
  const char* name;
  QString program;  // stands in for xdg-open
  bool fails;
};

class XdgFolderOpenerTest : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(XdgFolderOpenerTest, TellsAFailureOnlyWhenNothingShowedTheFolder) {
  const OpenerCase& c = GetParam();
  // A program that exits with 0 or 1 whatever it is given, as xdg-open does for a folder it
  // could or could not hand to a file manager.
  const QString program = c.program.startsWith(QLatin1Char('/'))
                              ? c.program
                              : QStandardPaths::findExecutable(c.program);
  if (program.isEmpty()) GTEST_SKIP() << "no " << c.program.toStdString() << " on this system";
  XdgFolderOpener opener(program);
  QObject context;
  int failures = 0;
  opener.Open(QStringLiteral("/tmp"), context, [&failures] { ++failures; });
  if (c.fails) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, 10000));
  } else {
    QTest::qWait(500);  // "true" has ended long before
  }
  EXPECT_EQ(failures, c.fails ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, XdgFolderOpenerTest,
    ::testing::Values(OpenerCase{"FileManagerShowsIt", QStringLiteral("true"), false},
                      OpenerCase{"NothingToOpenItWith", QStringLiteral("false"), true},
                      OpenerCase{"NoXdgOpenAtAll", QStringLiteral("/nonexistent/xdg-open"), true}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

// A window that closes before xdg-open ends is not told anything.
TEST(XdgFolderOpener, AContextGoneBeforeTheEndHearsNothing) {
  const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  if (sleep.isEmpty()) GTEST_SKIP() << "no sleep on this system";
  XdgFolderOpener opener(sleep);
  int failures = 0;
  {
    QObject context;
    opener.Open(QStringLiteral("x"), context, [&failures] { ++failures; });  // "sleep x" fails
  }
  QTest::qWait(300);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace morvik::gui::testing
