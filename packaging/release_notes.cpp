/*
 * Turns changelog text into release elements, reading it line by line. A dated heading opens a
 * Description, the lines below feed it as titles, items or continuations, and the next heading or
 * the end of the text closes it and appends its XML to the notes. While no Description is open,
 * lines are skipped, which is how a heading with an undated parenthesis drops its whole section.
 * Changelog text is escaped as it is written out, apart from the date, which the pattern holds to
 * digits and hyphens.
 */
#include "release_notes.h"

#include <regex>
#include <sstream>
#include <vector>

namespace morvik::packaging {

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Escaped text with `code` spans as <code>; an unpaired backquote stays as it is.
std::string Inline(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('`', at);
    const std::size_t close =
        open == std::string_view::npos ? std::string_view::npos : text.find('`', open + 1);
    // Without a closing backquote the rest, the opening one included, goes out as plain escaped
    // text.
    if (close == std::string_view::npos) {
      out += Escaped(text.substr(at));
      break;
    }
    out += Escaped(text.substr(at, open - at));
    out += "<code>" + Escaped(text.substr(open + 1, close - open - 1)) + "</code>";
    at = close + 1;
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Collects one release's description: paragraphs and lists, items continued across lines.
class Description {
 public:
  void Title(std::string_view text) {
    CloseList();
    body_ += "        <p>" + Inline(text) + "</p>\n";
  }
  void Item(std::string_view text) {
    EndItem();
    if (!inList_) body_ += "        <ul>\n";
    inList_ = true;
    item_ = std::string(text);
  }
  void Continue(std::string_view text) {
    if (!inList_) {
      body_ += "        <p>" + Inline(text) + "</p>\n";
      return;
    }
    // The item stays raw until EndItem, so a code span broken across two lines is still paired
    // once they are joined.
    item_ += ' ';
    item_ += text;
  }
  std::string Finish() {
    CloseList();
    return body_;
  }

 private:
  void EndItem() {
    // ReleaseNotesOf passes no empty item, so an empty item_ means that none is pending.
    if (!item_.empty()) body_ += "          <li>" + Inline(item_) + "</li>\n";
    item_.clear();
  }
  void CloseList() {
    EndItem();
    if (inList_) body_ += "        </ul>\n";
    inList_ = false;
  }

  std::string body_;
  std::string item_;
  bool inList_ = false;
};

}  // namespace

std::optional<ReleaseNotes> ReleaseNotesOf(std::string_view changelog, std::string& problem) {
  static const std::regex kDated(R"(## (\S+) \((\d{4}-\d{2}-\d{2})\))");
  ReleaseNotes notes;
  std::optional<Description> release;  // the dated release being read
  auto finish = [&] {
    if (release) notes.xml += release->Finish() + "      </description>\n    </release>\n";
    release.reset();
  };
  std::istringstream lines{std::string(changelog)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string_view text = Trimmed(line);
    // Tested on the untrimmed line, so an indented "## " is no heading.
    if (line.rfind("## ", 0) == 0) {
      finish();
      std::smatch match;
      const std::string heading(text);
      // The pattern must match the whole heading, which is why a trailing carriage return has to
      // be trimmed first. "## 1.2.0 (2026-01-05)" gives version 1.2.0 and that date.
      if (std::regex_match(heading, match, kDated)) {
        // The first dated heading counts as the newest, so the changelog has to list its releases
        // newest first.
        if (notes.newestVersion.empty()) notes.newestVersion = match[1];
        notes.xml += "    <release version=\"" + Escaped(match[1].str()) + "\" date=\"" +
                     match[2].str() + "\">\n      <description>\n";
        release.emplace();
      } else if (heading.find('(') == std::string::npos) {
        problem =
            "line " + std::to_string(number) + ": a release heading without its date: " + heading;
        return std::nullopt;
      }
    } else if (!release || text.empty()) {
      // Blank lines are dropped and do not end a list: plain text after one still continues the
      // last item.
      continue;
    } else if (line.rfind("### ", 0) == 0) {
      release->Title(Trimmed(text.substr(4)));
    } else if (text.rfind("- ", 0) == 0) {
      release->Item(Trimmed(text.substr(2)));
    } else {
      release->Continue(text);
    }
  }
  finish();
  return notes;
}

}  // namespace morvik::packaging
