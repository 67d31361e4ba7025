#include "batch/batch_actions.h"

#include <algorithm>
#include <charconv>

#include "app/session.h"
#include "batch/batch_run.h"
#include "text/link_url.h"
#include "text/station_values.h"
#include "text/utc_span.h"
#include "view/window_model.h"

namespace morvik::batch {

namespace {

using Kind = ArgumentForm::Kind;

// A wait of a year at most: a bound that no script needs to pass.
constexpr long long kMostSeconds = 366LL * 24 * 3600;

// Fields not set here keep the defaults of ArgumentForm; the builders below add limits, words and
// the wording for error messages.
ArgumentForm Form(Kind kind, std::string_view placeholder) {
  ArgumentForm form;
  form.kind = kind;
  form.placeholder = placeholder;
  return form;
}

// The empty placeholder makes Usage return the bare name, without a trailing space.
ArgumentForm NoArguments() {
  return Form(Kind::kNone, "");
}

// An empty list passes the check here, because these actions take it as a cancelled dialog.
ArgumentForm Files() {
  return Form(Kind::kFiles, "[FILE...]");
}

// Unlike Files, this form refuses an empty list.
ArgumentForm SomeFiles() {
  return Form(Kind::kSomeFiles, "FILE...");
}

ArgumentForm OneFile() {
  return Form(Kind::kFile, "FILE");
}

ArgumentForm OptionalFile() {
  return Form(Kind::kOptionalFile, "[FILE]");
}

ArgumentForm FileId() {
  return Form(Kind::kFileId, "ID");
}

ArgumentForm WholeNumber(std::string_view what) {
  ArgumentForm form = Form(Kind::kInteger, "N");
  form.what = what;
  return form;
}

// Both ends belong to the range. ArgumentProblem puts the range after what, giving "takes one
// channel number 0 to 44", so what should not name it as well.
ArgumentForm WholeNumberIn(long long low, long long high, std::string_view what) {
  ArgumentForm form = WholeNumber(what);
  form.low = low;
  form.high = high;
  return form;
}

ArgumentForm LinkUrlForm() {
  return Form(Kind::kLinkUrl, "URL");
}

// One pair of limits serves both numbers: the count and the seconds are each held to 0 up to
// kMostSeconds.
ArgumentForm CountAndTime(std::string_view placeholder, std::string_view what) {
  ArgumentForm form = Form(Kind::kCountAndTime, placeholder);
  form.what = what;
  form.low = 0;
  form.high = kMostSeconds;
  return form;
}

ArgumentForm Seconds() {
  ArgumentForm form = WholeNumberIn(0, kMostSeconds, "number of SECONDS");
  form.placeholder = "SECONDS";
  return form;
}

// The passes of up to 400 days ahead: as far as a search of the orbit looks.
ArgumentForm Hours() {
  ArgumentForm form = WholeNumberIn(0, 400 * 24, "number of HOURS");
  form.placeholder = "HOURS";
  return form;
}

ArgumentForm NoradNumber() {
  ArgumentForm form = WholeNumberIn(1, 999'999'999, "NORAD catalogue number");
  form.placeholder = "NUMBER";
  return form;
}

ArgumentForm StationForm() {
  return Form(Kind::kStation, "CALLSIGN LATITUDE LONGITUDE [ALTITUDE]");
}

ArgumentForm ForwardUrlForm() {
  return Form(Kind::kForwardUrl, "URL");
}

ArgumentForm InfluxTargetForm() {
  return Form(Kind::kInfluxTarget, "URL DATABASE");
}

ArgumentForm StationAndFiles() {
  return Form(Kind::kStationAndFiles, "STATION FILE...");
}

ArgumentForm UtcSpanForm() {
  return Form(Kind::kUtcSpan, "[FROM [TO]]");
}

// The form keeps views of the words, not copies, so their text must live as long as the table
// does; string literals do.
ArgumentForm OneOf(std::string_view placeholder, std::string_view what,
                   std::vector<std::string_view> words) {
  ArgumentForm form = Form(Kind::kWord, placeholder);
  form.what = what;
  form.words = std::move(words);
  return form;
}

bool IsInteger(const std::string& text, long long low, long long high) {
  long long value = 0;
  // from_chars skips no leading blanks and takes no plus sign, and it reports a number too large
  // for long long as an error. Comparing ptr with the end refuses trailing text: "12x" stops at
  // the x and fails. Empty text fails as well.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
         value <= high;
}

// "a, b or c"
std::string Alternatives(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += (i + 1 == words.size()) ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// The quote goes round each action separately: empty for the help text, a backquote for Markdown.
// A row of several actions gives "write-csv, write-tlm, write-mag".
std::string RowUsage(const ActionRow& row, std::string_view quote) {
  std::string text;
  for (const ActionEntry& action : row.actions) {
    if (!text.empty()) text += ", ";
    text += quote;
    text += action.Usage();
    text += quote;
  }
  return text;
}

// Number of characters to the left of the descriptions, counted from the start of the line.
constexpr std::size_t kDescriptionColumn = 27;
constexpr std::size_t kUsageWidth = 100;

// Appends the words of text from the description column on, breaking lines before kUsageWidth.
void AppendWrapped(std::string_view text, std::string& usage) {
  // The caller must already have filled the current line up to this column; the count starts from
  // there without looking at usage.
  std::size_t column = kDescriptionColumn;
  bool lineStart = true;
  std::size_t at = 0;
  while (at < text.size()) {
    // The last word has no blank after it: find then returns npos, which min turns into the end of
    // the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // The 1 is the blank before the word. At column 95 a word of four letters ends exactly at 100
    // and stays, while one of five would reach 101 and moves down. A word at the start of a line
    // is written whatever its length, so an overlong one cannot cause endless breaks.
    if (!lineStart && column + 1 + word.size() > kUsageWidth) {
      usage += '\n';
      usage.append(kDescriptionColumn, ' ');
      column = kDescriptionColumn;
      lineStart = true;
    }
    if (!lineStart) {
      usage += ' ';
      ++column;
    }
    usage += word;
    column += word.size();
    lineStart = false;
  }
  usage += '\n';
}

}  // namespace

std::string ActionEntry::Usage() const {
  std::string text(name);
  if (!arguments.placeholder.empty()) {
    text += ' ';
    text += arguments.placeholder;
  }
  return text;
}

const std::vector<ActionRow>& ActionTable() {
  static const std::vector<ActionRow> table = {
      {{{"open", SomeFiles(), &BatchRun::Open}},
       "each FILE by its kind as its content tells it, as files dropped on the window: the KISS "
       "captures as one \"Open Kiss File\" or the SatNOGS exports as one \"Open SatNOGS "
       "CSV\" (the kind named first), then each Continuum file; one box names every file not "
       "loaded and why."},
      {{{"open-kiss", Files(), &BatchRun::OpenKiss}},
       "File, \"Open Kiss File\"; the dialog returns these files. No FILE: the dialog is "
       "cancelled."},
      {{{"open-satnogs", Files(), &BatchRun::OpenSatnogs}},
       "File, \"Open SatNOGS CSV\"; likewise."},
      {{{"open-continuum", OptionalFile(), &BatchRun::OpenContinuum}},
       "File, \"Open Continuum file\"; no FILE: the dialog is cancelled."},
      {{{"import", SomeFiles(), &BatchRun::Import}},
       "File, \"Archive\", \"Import files...\": each FILE into the archive of the program "
       "folder (`archive.sqlite`), told by its content: a KISS capture (heard by the station's "
       "callsign, `local` while none is set), a SatNOGS export (heard by `SatNOGS`), SatNOGS "
       "telemetry as JSON (heard by each observer). A box titled \"Import\" says per file what it "
       "added, that it was imported before, or why it was refused (an error box)."},
      {{{"import-as", StationAndFiles(), &BatchRun::ImportAs}},
       "imports each FILE as `import` does, every reception of it heard by STATION (a callsign, "
       "`SatNOGS` or `local`): a friend's capture."},
      {{{"open-archive", UtcSpanForm(), &BatchRun::OpenArchive}},
       "the Archive window's range: loads the frames of the archive from FROM to TO "
       "(`YYYY-MM-DD[ HH:MM[:SS]]`, UTC; each the whole day, minute or second it names; no TO: to "
       "the last frame, no FROM: every frame) in time order, as `open-kiss` loads a capture; its "
       "exports are named after the archive in the program folder (`archive.csv`, "
       "`archive_2026-03-14.csv`, `archive_2026-03-14_2026-03-20.csv`)."},
      {{{"open-pass", WholeNumberIn(1, 999'999'999, "pass number"), &BatchRun::OpenPass}},
       "double-clicks pass N of the Archive window's list, 1 the newest: loads its frames as "
       "`open-archive` does (exports `archive_pass_2026-03-14T102107.csv` after its start)."},
      {{{"passes", NoArguments(), &BatchRun::ListPasses}},
       "lists the passes of the archive, newest first, as the Archive window does (the state's "
       "`Archive.Passes`)."},
      {{{"slider", WholeNumber("whole number N"), &BatchRun::MoveSlider}},
       "moves the RecordSlider to position N (held within the slider's range, as the window's "
       "slider is)."},
      {{{"channel", WholeNumberIn(0, 44, "channel number"), &BatchRun::ClickChannel}},
       "clicks ChannelOption N (0 to 44)."},
      {{{"click", OneOf("BOX", "check box", {"ChannelBarBox", "CompletePassBox", "SignalBarBox"}),
         &BatchRun::ClickBox}},
       "clicks the check box BOX: `ChannelBarBox`, `CompletePassBox` or `SignalBarBox`."},
      {{{"offset", WholeNumber("whole number N (0 to 100)"), &BatchRun::MoveOffset}},
       "moves SignalOffset to N (0 to 100)."},
      {{{"write-csv", NoArguments(), &BatchRun::WriteCsv},
        {"write-tlm", NoArguments(), &BatchRun::WriteTlm},
        {"write-mag", NoArguments(), &BatchRun::WriteMag}},
       "the three items of the \"TLM File\" menu, written beside the input file: every "
       "record's values, the record shown, the magnetometer readings."},
      {{{"write-alarms", NoArguments(), &BatchRun::WriteAlarms}},
       "\"TLM File\", \"Write Alarms File\": the alarm list (the state's `Alarms`) as "
       "`<name>_alarms.csv` beside the input file."},
      {{{"write-receptions", NoArguments(), &BatchRun::WriteReceptions}},
       "\"TLM File\", \"Write Receptions File\": every reception of the records loaded from the "
       "archive as `<name>_receptions.csv` beside the input file: record, time, station, source "
       "and the frame in hex."},
      {{{"check-limits", NoArguments(), &BatchRun::CheckLimits}},
       "\"TLM File\", \"Check limits\": an error box titled \"Limits\" with the number of "
       "alarms when there is any, so that morvik-batch ends with status 1; otherwise the "
       "StatusLine says there is none."},
      {{{"reload-limits", NoArguments(), &BatchRun::ReloadLimits}},
       "\"TLM File\", \"Reload limits\": limits.ini of the program folder again (it is read at "
       "start-up too), and the alarms of the records by it."},
      {{{"write-influx", NoArguments(), &BatchRun::WriteInflux}},
       "\"TLM File\", \"Write InfluxDB File\": every record and beacon line as InfluxDB line "
       "protocol (measurements `telemetry` and `beacon`), `<name>.lp` beside the input file."},
      {{{"push-influx", InfluxTargetForm(), &BatchRun::PushInflux}},
       "\"TLM File\", \"Push to InfluxDB...\": pushes every record and beacon line to the "
       "database DATABASE of the InfluxDB 1.x server at URL (`http://localhost:8086`), made when "
       "missing; both kept in conf.ini. A refusal, or a server that stays away for a minute, "
       "shows an error box titled \"InfluxDB\"."},
      {{{"push-influx-live", OneOf("on|off", "word", {"on", "off"}), &BatchRun::PushInfluxLive}},
       "\"TLM File\", \"Push live frames\": with `on`, every record and beacon line the live "
       "link decodes is pushed as it arrives to the server `push-influx` named last, from a "
       "queue in the program folder that keeps them while the server is away; kept in conf.ini."},
      {{{"write-data-csv", NoArguments(), &BatchRun::WriteDataCsv},
        {"write-json", NoArguments(), &BatchRun::WriteJson}},
       "\"TLM File\", \"Write data CSV\" and \"Write JSON\": every record at full precision "
       "with its UTC time in ISO 8601, `<name>_data.csv` (units in the heading) and `<name>.json` "
       "(with the channel table) beside the input file."},
      {{{"open-entry", FileId(), &BatchRun::OpenEntry}},
       "double-clicks the FileCatalogue entry whose file ID is ID (four hex digits)."},
      {{{"select-entry", FileId(), &BatchRun::SelectEntry}},
       "clicks the FileCatalogue entry whose file ID is ID once: the preview shows its file as "
       "far as it has arrived (the state's `Preview`); an ID the catalogue does not list chooses "
       "none."},
      {{{"save-preview", OptionalFile(), &BatchRun::SavePreview}},
       "the preview's \"Save as...\": writes the chosen file as it is now, the missing bytes as "
       "zeros, to FILE; no FILE: the dialog is cancelled."},
      {{{"assemble-all", NoArguments(), &BatchRun::AssembleAll}},
       "reassembles every announced file (the images/files tab's \"auto generate\")."},
      {{{"write-filled", NoArguments(), &BatchRun::WriteFilled}},
       "writes the filled file of the file reassembled last into the files folder."},
      {{{"write-fragment-dump", NoArguments(), &BatchRun::WriteFragmentDump}},
       "writes FileFragments to test_morvik_sw.txt in the current directory."},
      {{{"state", OptionalFile(), &BatchRun::WriteState}},
       "writes the window state as JSON to FILE, or to standard output."},
      {{{"connect", LinkUrlForm(), &BatchRun::Connect}},
       "File, \"Connect to TNC...\": the live link `kiss-tcp://HOST:PORT`, `agw://HOST:PORT` or "
       "`kiss-serial:DEVICE?baud=N`."},
      {{{"wait-frames", CountAndTime("N [SECONDS]", "number of frames N"), &BatchRun::WaitFrames}},
       "(batch only) lets the live link run until N more frames have been taken (timestamp "
       "frames not counted), at most SECONDS (default 30); when time runs out, or frames it took "
       "could not be kept in the capture file, an error box titled \"Link\" says so."},
      {{{"station", StationForm(), &BatchRun::SetStation}},
       "File, \"Station...\": the receiving station's callsign, its latitude and longitude "
       "(decimal degrees, north and east positive) and its altitude in metres, kept in conf.ini."},
      {{{"norad", NoradNumber(), &BatchRun::SetNorad}},
       "File, \"Station...\": the satellite's NORAD catalogue number, kept in conf.ini."},
      {{{"tle", OneFile(), &BatchRun::SetOrbitElements}},
       "File, \"Set orbit elements (TLE)...\": the satellite's element sets from FILE (two-line "
       "or three-line entries, as the satellite catalogues publish them), kept in the program "
       "folder as tle.txt; the set of the station's NORAD number, or of the file's only "
       "satellite, is used. With the station's position they give channels 42 to 44 (azimuth, "
       "elevation, illumination) of every record with a time, and the state's `Orbit`. A file "
       "that cannot be used is refused with an error box titled \"Orbit\" that says why (a bad "
       "line by its number)."},
      {{{"passes-ahead", Hours(), &BatchRun::PassesAhead}},
       "(batch only) the passes over the station in the HOURS from now (the window lists the "
       "next 48 hours): the state's `PassesAhead`, each pass's rise, highest point and set (UTC) "
       "and its highest elevation; asked again from the same time when the elements or the "
       "station change."},
      {{{"forward", ForwardUrlForm(), &BatchRun::Forward}},
       "forwards every frame of the satellite the live link takes from now on to the SiDS server "
       "at URL (the SatNOGS database: `https://db.satnogs.org/api/telemetry/`), kept in "
       "conf.ini; `forward off` stops forwarding. Frames are forwarded while the station and the "
       "NORAD number are set."},
      {{{"forward-loaded", NoArguments(), &BatchRun::ForwardLoaded}},
       "\"TLM File\", \"Forward loaded frames to SatNOGS...\": queues the satellite's frames of "
       "the recordings loaded last, with the times they give."},
      {{{"wait-forwarded", Seconds(), &BatchRun::WaitForwarded}},
       "(batch only) waits until every queued frame is forwarded, at most SECONDS; when time "
       "runs out, an error box titled \"Forward\" says how many frames are still queued."},
      {{{"reconnect", NoArguments(), &BatchRun::Reconnect}},
       "File, \"Reconnect now\": the live link tries again at once instead of after its wait, "
       "or makes its connection anew; without a link it does nothing."},
      {{{"disconnect", NoArguments(), &BatchRun::Disconnect}}, "File, \"Disconnect\"."},
  };
  return table;
}

// Compares the whole name, case included, and returns nullptr for an unknown one. The first match
// wins, so a second entry of the same name would never be reached.
const ActionEntry* FindAction(std::string_view name) {
  for (const ActionRow& row : ActionTable()) {
    for (const ActionEntry& action : row.actions) {
      if (action.name == name) return &action;
    }
  }
  return nullptr;
}

std::optional<std::string> ArgumentProblem(const ArgumentForm& form, const Arguments& arguments) {
  const bool one = arguments.size() == 1;
  switch (form.kind) {
    case Kind::kNone:
      if (arguments.empty()) return std::nullopt;
      return "takes no arguments";
    case Kind::kFiles:
      return std::nullopt;
    case Kind::kSomeFiles:
      if (!arguments.empty()) return std::nullopt;
      return "takes one FILE or more";
    case Kind::kFile:
      if (one) return std::nullopt;
      return "takes one FILE";
    case Kind::kOptionalFile:
      if (arguments.size() <= 1) return std::nullopt;
      return "takes at most one FILE";
    case Kind::kInteger: {
      if (one && IsInteger(arguments[0], form.low, form.high)) return std::nullopt;
      std::string problem = "takes one " + std::string(form.what);
      if (form.low != std::numeric_limits<long long>::min() ||
          form.high != std::numeric_limits<long long>::max()) {
        problem += " " + std::to_string(form.low) + " to " + std::to_string(form.high);
      }
      return problem;
    }
    case Kind::kWord:
      if (one &&
          std::find(form.words.begin(), form.words.end(), arguments[0]) != form.words.end()) {
        return std::nullopt;
      }
      return "takes one " + std::string(form.what) + ": " + Alternatives(form.words);
    case Kind::kFileId:
      if (one && ParseFileId(arguments[0])) return std::nullopt;
      return "takes one file ID of four hex digits";
    case Kind::kLinkUrl:
      if (!one) return "takes one URL: kiss-tcp://HOST:PORT, agw://HOST:PORT or kiss-serial:DEVICE";
      {
        const auto parsed = ParseLinkUrl(arguments[0]);
        if (const auto* problem = std::get_if<std::string>(&parsed))
          return "takes one URL: " + *problem;
      }
      return std::nullopt;
    case Kind::kStation: {
      if (arguments.size() < 3 || arguments.size() > 4)
        return "takes a CALLSIGN, a LATITUDE, a LONGITUDE and at most an ALTITUDE";
      const auto refused = [](const auto& checked) -> std::optional<std::string> {
        if (const Refused* why = std::get_if<Refused>(&checked)) return why->reason;
        return std::nullopt;
      };
      if (auto why = refused(CheckCallsign(arguments[0]))) return "takes a CALLSIGN: " + *why;
      if (auto why = refused(CheckLatitude(arguments[1]))) return "takes a LATITUDE: " + *why;
      if (auto why = refused(CheckLongitude(arguments[2]))) return "takes a LONGITUDE: " + *why;
      if (arguments.size() == 4) {
        if (auto why = refused(CheckAltitude(arguments[3]))) return "takes an ALTITUDE: " + *why;
      }
      return std::nullopt;
    }
    case Kind::kForwardUrl:
      if (!one) return "takes one URL or off";
      if (arguments[0] == "off") return std::nullopt;
      {
        const auto checked = CheckForwardUrl(arguments[0]);
        if (const Refused* why = std::get_if<Refused>(&checked))
          return "takes one URL or off: " + why->reason;
      }
      return std::nullopt;
    case Kind::kInfluxTarget:
      if (arguments.size() != 2) return "takes a URL and a DATABASE";
      if (auto why = Session::InfluxTargetProblem(arguments[0], arguments[1]))
        return "takes a URL and a DATABASE: " + *why;
      return std::nullopt;
    case Kind::kStationAndFiles: {
      if (arguments.size() < 2) return "takes a STATION and one FILE or more";
      const auto station = CheckImportStation(arguments[0]);
      if (const Refused* why = std::get_if<Refused>(&station))
        return "takes a STATION: " + why->reason;
      return std::nullopt;
    }
    case Kind::kUtcSpan: {
      const auto span = ReadUtcSpan(arguments);
      if (const Refused* why = std::get_if<Refused>(&span))
        return "takes [FROM [TO]]: " + why->reason;
      return std::nullopt;
    }
    case Kind::kCountAndTime:
      if ((one || arguments.size() == 2) && IsInteger(arguments[0], form.low, form.high) &&
          (one || IsInteger(arguments[1], form.low, form.high))) {
        return std::nullopt;
      }
      return "takes one " + std::string(form.what) + " and at most one number of SECONDS, each " +
             std::to_string(form.low) + " to " + std::to_string(form.high);
  }
  return std::nullopt;
}

std::string ActionsUsage() {
  std::string usage;
  for (const ActionRow& row : ActionTable()) {
    const std::string left = "  " + RowUsage(row, "");
    usage += left;
    // At least two blanks must separate the usage from its description. "  wait-frames N
    // [SECONDS]" has 25 characters and just fits with two blanks; the three write actions take 33,
    // so their description starts on the next line, at the same column.
    if (left.size() + 2 <= kDescriptionColumn) {
      usage.append(kDescriptionColumn - left.size(), ' ');
    } else {
      usage += '\n';
      usage.append(kDescriptionColumn, ' ');
    }
    std::string description(row.description);
    // Done before wrapping, so that the removed backquotes do not count towards the line width.
    std::erase(description, '`');
    AppendWrapped(description, usage);
  }
  return usage;
}

std::string ActionsMarkdown() {
  std::string table = "| action | what the user does in the window |\n|---|---|\n";
  for (const ActionRow& row : ActionTable()) {
    // A "|" of a usage ("on|off") would end its cell: escaped, it shows as itself.
    std::string usage;
    for (const char c : RowUsage(row, "`")) {
      if (c == '|') usage += '\\';
      usage += c;
    }
    table += "| " + usage + " | " + std::string(row.description) + " |\n";
  }
  return table;
}

}  // namespace morvik::batch
