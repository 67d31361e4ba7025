// The actions of morvik-batch, each written once: its name, the arguments it takes, its line in the
// usage and in the README, and the BatchRun member that performs it.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvik::batch {

class BatchRun;

using Arguments = std::vector<std::string>;

// What the arguments of an action must be; checked for every action before any action runs.
struct ArgumentForm {
  enum class Kind {
    kNone,          // no argument
    kFiles,         // any number of files, none included
    kSomeFiles,     // one file or more
    kFile,          // exactly one file
    kOptionalFile,  // at most one file
    kInteger,       // one whole number within [low, high]
    kWord,          // one of words
    kFileId,        // one file ID of four hex digits
    kLinkUrl,       // one URL of a live link
    kCountAndTime,  // a whole number within [low, high] and at most one more, a number of seconds
    kStation,       // a callsign, a latitude, a longitude and at most one more, an altitude
    kForwardUrl,    // one http or https URL, or "off"
    kInfluxTarget,  // the URL of an InfluxDB server and the name of a database on it
    kStationAndFiles,  // a station (a callsign, SatNOGS or local) and one file or more
    kUtcSpan,          // at most a FROM and a TO, each YYYY-MM-DD[ HH:MM[:SS]]
  };
  Kind kind = Kind::kNone;
  // How the usage names the arguments, e.g. "[FILE...]" or "N"; empty for none.
  std::string_view placeholder;
  // kInteger and kWord: what the one argument is, as the error message names it.
  std::string_view what;
  long long low = std::numeric_limits<long long>::min();
  long long high = std::numeric_limits<long long>::max();
  std::vector<std::string_view> words;
};

using ActionHandler = bool (BatchRun::*)(const Arguments&);

struct ActionEntry {
  std::string_view name;
  ArgumentForm arguments;
  // False when the action met an error that no message box shows.
  ActionHandler handler;

  // The action as the usage writes it, e.g. "open-kiss [FILE...]".
  std::string Usage() const;
};

// One line of the usage and of the README: one action, or a few that share a description.
struct ActionRow {
  std::vector<ActionEntry> actions;
  // Markdown: names the user types are in backquotes, which the usage leaves out.
  std::string_view description;
};

const std::vector<ActionRow>& ActionTable();

const ActionEntry* FindAction(std::string_view name);

// Why the arguments do not fit the form, as in "takes one channel number 0 to 44".
std::optional<std::string> ArgumentProblem(const ArgumentForm& form, const Arguments& arguments);

// The actions part of the usage: one line per row, descriptions wrapped in a column.
std::string ActionsUsage();

// The table of actions of the README, as `morvik-batch --markdown-actions` prints it.
std::string ActionsMarkdown();

}  // namespace morvik::batch
