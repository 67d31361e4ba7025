// The release notes of the changelog as AppStream releases.
#include "release_notes.h"

#include <gtest/gtest.h>

namespace morvik::packaging {
namespace {

// Checks that ReleaseNotesOf turns changelog text into AppStream release XML and names the newest
// version, or refuses the text with a problem. Each table row pairs a changelog with the exact
// XML, indentation included, and the expected version. A changelog without releases still
// succeeds, with both strings empty; only a refusal gives no result.
struct NotesCase {
  const char* what;
  const char* changelog;
  const char* xml;
  const char* newest;
};

// The newest version is that of the first dated heading: with 3.0 marked unreleased above 2.0, it
// is 2.0. An indented line without a dash joins its item with one space, while an indented dash
// starts an item of its own in the same list.
TEST(ReleaseNotesTest, DatedReleasesBecomeReleasesWithParagraphsAndLists) {
  const NotesCase cases[] = {
      {"a release with a title and items continued on indented lines",
       "# Changelog\n\n## 2.0.0 (2026-12-14)\n\n### The window\n- one item\n  continued\n"
       "- two\n",
       "    <release version=\"2.0.0\" date=\"2026-12-14\">\n      <description>\n"
       "        <p>The window</p>\n        <ul>\n          <li>one item continued</li>\n"
       "          <li>two</li>\n        </ul>\n      </description>\n    </release>\n",
       "2.0.0"},
      {"text before the first list, nested items flattened",
       "## 2.1 (2027-01-02)\nThe first line.\n- a\n  - b\n",
       "    <release version=\"2.1\" date=\"2027-01-02\">\n      <description>\n"
       "        <p>The first line.</p>\n        <ul>\n          <li>a</li>\n"
       "          <li>b</li>\n        </ul>\n      </description>\n    </release>\n",
       "2.1"},
      {"code spans, markup characters and an unpaired backquote",
       "## 1.0 (2026-01-01)\n- `a<b` & \"c\" `d\n",
       "    <release version=\"1.0\" date=\"2026-01-01\">\n      <description>\n"
       "        <ul>\n          <li><code>a&lt;b</code> &amp; &quot;c&quot; `d</li>\n"
       "        </ul>\n      </description>\n    </release>\n",
       "1.0"},
      {"an undated release is left out, newest first",
       "## 3.0 (unreleased)\n- later\n## 2.0 (2026-02-03)\n- now\n## 1.0 (2025-01-01)\n- then\n",
       "    <release version=\"2.0\" date=\"2026-02-03\">\n      <description>\n"
       "        <ul>\n          <li>now</li>\n        </ul>\n      </description>\n"
       "    </release>\n"
       "    <release version=\"1.0\" date=\"2025-01-01\">\n      <description>\n"
       "        <ul>\n          <li>then</li>\n        </ul>\n      </description>\n"
       "    </release>\n",
       "2.0"},
      {"no release at all", "# Changelog\n", "", ""},
  };
  for (const NotesCase& c : cases) {
    std::string problem;
    const auto notes = ReleaseNotesOf(c.changelog, problem);
    // Stops the test at the first refused changelog, since the lines below dereference the result;
    // the message names the case.
    ASSERT_TRUE(notes) << c.what << ": " << problem;
    EXPECT_EQ(notes->xml, c.xml) << c.what;
    EXPECT_EQ(notes->newestVersion, c.newest) << c.what;
  }
}

// A heading with no parentheses at all is an error, unlike "(unreleased)", which is skipped
// quietly.
TEST(ReleaseNotesTest, AReleaseHeadingWithoutItsDateIsRefused) {
  std::string problem;
  EXPECT_FALSE(ReleaseNotesOf("# Changelog\n\n## 2.0.0\n- x\n", problem));
  EXPECT_EQ(problem, "line 3: a release heading without its date: ## 2.0.0");
}

}  // namespace
}  // namespace morvik::packaging
