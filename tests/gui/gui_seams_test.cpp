// The dialogs of the window: Qt name filters from the commands' filters, and answers given in
// advance for dropped files.
#include <gtest/gtest.h>

#include "app/load_commands.h"
#include "gui/gui_seams.h"
#include "input/continuum_reader.h"
#include "support/test_session.h"

namespace morvik::gui {
namespace {

struct FilterCase {
  std::string_view filter;
  QStringList expected;
};

TEST(QtNameFiltersTest, KeepTheDescriptionsAndMatchEveryFileForStarDotStar) {
  const FilterCase cases[] = {
      {kKissDialogFilter,
       {"Log Files (*.kss) (*.kss *.KSS)", "Text Files (*.txt) (*.txt *.TXT)",
        "All Files (*.*) (*)"}},
      {kSatnogsDialogFilter,
       {"Log Files (*.log) (*.log *.LOG)", "Text Files (*.txt) (*.txt *.TXT)",
        "All Files (*.*) (*)"}},
      {kContinuumDialogFilter, {"CSV Files (*.csv) (*.csv *.CSV)", "All Files (*.*) (*)"}},
      {"Pictures|*.bmp;*.png", {"Pictures (*.bmp *.BMP *.png *.PNG)"}},
      {"", {}},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(AnsweringFileDialogsTest, AnswersInAdvanceComeFirstThenTheUserIsAsked) {
  morvik::testing::FakeDialogs user;
  user.Choose({"/chosen/by/user.kss"});
  AnsweringFileDialogs dialogs(user);
  dialogs.AnswerNext({"/a.kss", "/b.kss"});
  dialogs.AnswerNext({"/c.csv", "/d.csv"});

  const FileChoice first = dialogs.ChooseFiles({kKissDialogFilter, true, {}, {}, {}});
  EXPECT_EQ(first.outcome, FileChoice::Outcome::kChosen);
  EXPECT_EQ(first.paths, (std::vector<std::string>{"/a.kss", "/b.kss"}));
  const FileChoice single = dialogs.ChooseFiles({kContinuumDialogFilter, false, {}, {}, {}});
  EXPECT_EQ(single.paths, (std::vector<std::string>{"/c.csv"}));
  EXPECT_TRUE(user.asked.empty());

  const FileChoice asked = dialogs.ChooseFiles({kKissDialogFilter, true, {}, {}, {}});
  EXPECT_EQ(asked.paths, (std::vector<std::string>{"/chosen/by/user.kss"}));
  EXPECT_EQ(user.asked.size(), 1u);
}

}  // namespace
}  // namespace morvik::gui
