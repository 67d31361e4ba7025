// The release notes of CHANGELOG.md as AppStream <release> elements, so that software centres
// show what each version brought without a second copy of the notes to keep.
//
// A release is a heading "## VERSION (YYYY-MM-DD)"; a heading whose parenthesis holds no date
// (such as "(unreleased)") is left out. Under it, "### Title" becomes a paragraph and the
// bullets ("- ", continued by indented lines; nested bullets become items of their own) a list.
// `code` becomes <code>; everything else is escaped text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvik::packaging {

struct ReleaseNotes {
  std::string xml;            // the <release> elements, newest first, each on its own lines
  std::string newestVersion;  // empty when the changelog has no dated release
};

// nullopt, with the reason in problem, when a heading of a release cannot be read.
std::optional<ReleaseNotes> ReleaseNotesOf(std::string_view changelog, std::string& problem);

}  // namespace morvik::packaging
