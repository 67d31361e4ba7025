// The dialogs of the window: Qt name filters from the commands' filters.
#include <gtest/gtest.h>

#include "app/load_commands.h"
#include "gui/gui_seams.h"
#include "input/continuum_reader.h"

namespace morvik::gui {
namespace {

// Each case pairs a filter string, in which "|" parts a description from its patterns and ";"
// parts the patterns, with the list of Qt name filters that QtNameFilters must make of it.
struct FilterCase {
  std::string_view filter;
  QStringList expected;
};

TEST(QtNameFiltersTest, KeepTheDescriptionsAndMatchEveryFileForStarDotStar) {
  // Each pattern gets an upper-case twin, so "*.bmp;*.png" becomes four patterns, while "*.*"
  // becomes "*", which also matches names without a dot.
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

}  // namespace
}  // namespace morvik::gui
