// The table of actions: every action in it is checked by the command line, run by BatchRun, listed
// by the usage and by the README.
#include "batch/batch_actions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/batch_state.h"
#include "batch/command_line.h"
#include "batch/state_json.h"
#include "support/frame_builder.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::batch {
namespace {

namespace fs = std::filesystem;
using testing::CurrentDirectory;
using testing::StateJson;
using testing::TempDir;

// Holds the batch actions against the session commands they stand for and against the texts that
// describe them. Cases() gives for each action a valid and, where there is one, a wrong argument
// list, and the direct session calls with the same effect. The tests parse these lists, then run
// the action and the direct calls on separate SamplePass objects and compare their Outcome()
// strings. The remaining tests compare ActionTable() with the usage and the README. A new action
// needs a case here and a fresh table in the README, or tests fail.
const std::string kExamples = testing::ExamplesDir();

// A session on copies of the sample pass in a folder of its own, which is the current directory
// while the session lives, so that every file an action writes lands there under the same name.
// The pass is loaded and its picture reassembled, so that every action has something to act on.
struct SamplePass {
  // The members are built before this body runs, so the temporary folder is already the current
  // directory and the bare names below lie in it. The home folder must exist before StartUp, and
  // the pass must be loaded before its entry 0A1F can be opened.
  SamplePass() {
    for (const char* name : {"pass.kss", "pass_satnogs.csv", "pass_continuum.csv"}) {
      fs::copy_file(kExamples + "/" + name, name);
    }
    fs::create_directory("home");
    session.StartUp();
    session.LoadKissFiles({"pass.kss"});
    session.OpenCatalogueEntry(FileId{0x0A1F});
  }

  // The window state and every file of the folder with a hash of its content.
  std::string Outcome() const {
    std::string outcome = StateJson(session, messages.Shown()).dump() + "\n";
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      const std::string file = fs::relative(entry.path(), dir.Path()).string();
      // The archive's bytes differ from one run to the next (its digest key is drawn anew); the
      // state tells what it holds.
      if (entry.is_regular_file() && file.rfind("home/archive.sqlite", 0) != 0) files.insert(file);
    }
    for (const std::string& file : files) {
      std::ifstream in(dir.File(file), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      outcome += file + ": " + std::to_string(std::hash<std::string>()(content.str())) + "\n";
    }
    return outcome;
  }

  // The order of the members matters. The folder comes before the change into it, the streams and
  // seams before the session that uses them, and the session before run. Destruction goes the
  // other way, so the session is gone before the old directory returns and the folder is removed.
  TempDir dir;
  CurrentDirectory current{dir.Path()};
  std::ostringstream out;
  std::ostringstream err;
  BatchMessages messages{err};
  NoFileDialogs dialogs;
  NoEventPump events;
  Seams seams{messages, events, dialogs};
  Session session{seams, ProgramPaths{"home"}, '.'};
  BatchRun run{session, messages, out, err};
};

struct ActionCase {
  std::string name;
  Arguments valid;
  // None when every argument list is taken.
  std::optional<Arguments> wrong;
  // What the error says after the action's name and a blank; empty where there is no wrong list.
  std::string problem;
  // The same action done by hand on the session, as the window does it.
  std::function<void(SamplePass&)> byHand;
  // What the session must have before the action can show anything, done before either.
  std::function<void(SamplePass&)> before = [](SamplePass&) {};
};

double SecondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A serial TNC that is not there: the link keeps trying, and nothing it does shows until its
// frames are taken.
const char* const kAbsentTnc = "kiss-serial:/nonexistent/ttyMorvik";

// An InfluxDB server that refuses every write at once, as a server does that cannot parse it.
const std::string& RefusingInfluxUrl() {
  static const testing::HttpTestServer server(
      {testing::Reply(400, R"({"error":"unable to parse 'telemetry': missing fields"})")});
  static const std::string url = server.Url("");
  return url;
}

const std::vector<ActionCase>& Cases() {
  static const std::vector<ActionCase> cases = {
      {"open",
       {"pass_continuum.csv", "pass_satnogs.csv", "pass.kss"},
       Arguments{},
       "takes one FILE or more",
       [](SamplePass& pass) {
         pass.session.OpenFiles({"pass_continuum.csv", "pass_satnogs.csv", "pass.kss"});
       }},
      {"open-kiss",
       {"pass.kss", "pass.kss"},
       std::nullopt,
       "",
       [](SamplePass& pass) {
         pass.session.LoadKissFiles({"pass.kss", "pass.kss"});
       }},
      {"open-satnogs",
       {"pass_satnogs.csv"},
       std::nullopt,
       "",
       [](SamplePass& pass) { pass.session.LoadSatnogsFiles({"pass_satnogs.csv"}); }},
      {"open-continuum",
       {"pass_continuum.csv"},
       Arguments{"a.csv", "b.csv"},
       "takes at most one FILE",
       [](SamplePass& pass) { pass.session.ReadContinuumFile("pass_continuum.csv"); }},
      {"import",
       {"pass.kss"},
       Arguments{},
       "takes one FILE or more",
       [](SamplePass& pass) { pass.session.ImportFiles({"pass.kss"}); }},
      {"import-as",
       {"ok2xyz", "pass_satnogs.csv"},
       Arguments{"Q", "pass.kss"},
       "takes a STATION: \"Q\" is not a station: a callsign (3 to 15 letters, digits, \"/\" or "
       "\"-\", with a letter and a digit), SatNOGS or local",
       [](SamplePass& pass) { pass.session.ImportFilesAs("OK2XYZ", {"pass_satnogs.csv"}); }},
      {"open-archive",
       {"2026-03-14", "10:21", "2026-03-14 10:25"},
       Arguments{"2026-03-14 10:25", "2026-03-14 10:21"},
       "takes [FROM [TO]]: FROM is later than TO",
       [](SamplePass& pass) {
         pass.session.OpenArchive(UtcSpan{1'773'483'660'000, 1'773'483'959'999});
       },
       [](SamplePass& pass) { pass.session.ImportFiles({"pass.kss"}); }},
      {"open-pass",
       {"1"},
       Arguments{"0"},
       "takes one pass number 1 to 999999999",
       [](SamplePass& pass) { pass.session.OpenPass(1); },
       [](SamplePass& pass) { pass.session.ImportFiles({"pass.kss"}); }},
      {"passes",
       {},
       Arguments{"1"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.ListPasses(); },
       [](SamplePass& pass) { pass.session.ImportFiles({"pass.kss"}); }},
      {"slider",
       {"120"},
       Arguments{"1.5"},
       "takes one whole number N",
       [](SamplePass& pass) { pass.session.MoveRecordSlider(120); }},
      {"channel",
       {"9"},
       Arguments{"45"},
       "takes one channel number 0 to 44",
       [](SamplePass& pass) { pass.session.ChooseChannel(9); }},
      {"click",
       {"SignalBarBox"},
       Arguments{"signalbarbox"},
       "takes one check box: ChannelBarBox, CompletePassBox or SignalBarBox",
       [](SamplePass& pass) { pass.session.ShowSignalAsBars(false); }},
      {"offset",
       {"4294967196"},
       Arguments{},
       "takes one whole number N (0 to 100)",
       [](SamplePass& pass) { pass.session.MoveSignalOffset(100); }},
      {"write-csv",
       {},
       Arguments{"pass.csv"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteCsvExport(); }},
      {"write-tlm",
       {},
       Arguments{"pass.tlm"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteTlmExport(); }},
      {"write-mag",
       {},
       Arguments{"pass_mag.csv"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteMagExport(); }},
      {"write-alarms",
       {},
       Arguments{"pass_alarms.csv"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteAlarmExport(); }},
      {"write-influx",
       {},
       Arguments{"pass.lp"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteInfluxExport(); }},
      // The server refuses the points: an error box says so, and conf.ini keeps the server.
      {"push-influx",
       {RefusingInfluxUrl(), "morvik"},
       Arguments{"localhost:8086", "morvik"},
       "takes a URL and a DATABASE: \"localhost:8086\" is not the URL of an InfluxDB server: "
       "http://HOST:PORT or https://HOST:PORT/PATH",
       [](SamplePass& pass) { pass.session.PushToInflux(RefusingInfluxUrl(), "morvik"); }},
      // Without a server set nothing is pushed: the StatusLine says so.
      {"push-influx-live",
       {"on"},
       Arguments{"yes"},
       "takes one word: on or off",
       [](SamplePass& pass) { pass.session.PushLiveFrames(true); }},
      {"write-data-csv",
       {},
       Arguments{"pass_data.csv"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteDataCsvExport(); }},
      {"write-json",
       {},
       Arguments{"pass.json"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteJsonExport(); }},
      {"write-receptions",
       {},
       Arguments{"pass_receptions.csv"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteReceptions(); },
       [](SamplePass& pass) {
         pass.session.ImportFiles({"pass.kss"});
         pass.session.OpenPass(1);
       }},
      // Without limits there is no alarm: the StatusLine says so.
      {"check-limits",
       {},
       Arguments{"limits.ini"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.CheckLimits(); }},
      {"reload-limits",
       {},
       Arguments{"limits.ini"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.ReloadLimits(); },
       [](SamplePass&) { testing::WriteFile("home/limits.ini", "CPU temp = , , 25, 27\n"); }},
      {"open-entry",
       {"0b02"},
       Arguments{"B02"},
       "takes one file ID of four hex digits",
       [](SamplePass& pass) { pass.session.OpenCatalogueEntry(FileId{0x0B02}); }},
      {"select-entry",
       {"0A1F"},
       Arguments{"0A1F", "0B02"},
       "takes one file ID of four hex digits",
       [](SamplePass& pass) { pass.session.SelectCatalogueEntry(FileId{0x0A1F}); }},
      {"save-preview",
       {"picture.bmp"},
       Arguments{"a.bmp", "b.bmp"},
       "takes at most one FILE",
       [](SamplePass& pass) { pass.session.SavePreviewedFile("picture.bmp"); },
       [](SamplePass& pass) { pass.session.SelectCatalogueEntry(FileId{0x0A1F}); }},
      {"assemble-all",
       {},
       Arguments{"0B02"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.AssembleAllFiles(); }},
      {"write-filled",
       {},
       Arguments{"x"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteFilledFile(); }},
      {"write-fragment-dump",
       {},
       Arguments{"x"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.WriteFragmentDump(); }},
      {"state",
       {"state.json"},
       Arguments{"a.json", "b.json"},
       "takes at most one FILE",
       [](SamplePass& pass) {
         std::ofstream file("state.json", std::ios::binary);
         WriteStateJson(pass.session.Window(), pass.session.Stores(), pass.messages.Shown(), file);
       }},
      {"connect",
       {kAbsentTnc},
       Arguments{"tcp://host:8001"},
       "takes one URL: a link is kiss-tcp://HOST:PORT, agw://HOST:PORT or "
       "kiss-serial:DEVICE?baud=N",
       [](SamplePass& pass) { pass.session.ConnectLink(kAbsentTnc); }},
      // Without a link no frame can come: the wait ends at once with its box.
      {"wait-frames",
       {"1", "0"},
       Arguments{"1", "half a minute"},
       "takes one number of frames N and at most one number of SECONDS, each 0 to 31622400",
       [](SamplePass& pass) { pass.session.WaitForLinkFrames(1, std::chrono::seconds(0)); }},
      {"station",
       {"qx0tst", "49.73145", "-8.95564", "312"},
       Arguments{"QX0TST", "95", "0"},
       "takes a LATITUDE: \"95\" is not a latitude: a number from -90 to 90 (degrees, north "
       "positive, \".\" as its point)",
       [](SamplePass& pass) {
         pass.session.SetStationPosition("QX0TST", 49.73145, -8.95564, 312);
       }},
      {"norad",
       {"99999"},
       Arguments{"0"},
       "takes one NORAD catalogue number 1 to 999999999",
       [](SamplePass& pass) { pass.session.SetNorad(99999); }},
      // Without a station the elements are kept and shown, and the records stay as decoded.
      {"tle",
       {"morvik1.tle"},
       Arguments{},
       "takes one FILE",
       [](SamplePass& pass) { pass.session.SetOrbitElements("morvik1.tle"); },
       [](SamplePass&) { fs::copy_file(kExamples + "/morvik1.tle", "morvik1.tle"); }},
      // The passes of the elements over the station from now: the same in both runs, whose
      // searches start at the same minute (or, across a minute, find the same passes).
      {"passes-ahead",
       {"48"},
       Arguments{"48.5"},
       "takes one number of HOURS 0 to 9600",
       [](SamplePass& pass) { pass.session.ShowPassesAhead(SecondsSince1970(), 48); },
       [](SamplePass& pass) {
         pass.session.SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
         pass.session.SetOrbitElements(kExamples + "/morvik1.tle");
       }},
      // Without a station nothing is sent: the URL is only kept. It names this machine's discard
      // port all the same, so that nothing could ever leave it.
      {"forward",
       {"http://127.0.0.1:9/api/telemetry/"},
       Arguments{"ftp://127.0.0.1/"},
       "takes one URL or off: \"ftp://127.0.0.1/\" is not a URL to forward to: "
       "http://HOST/PATH or https://HOST/PATH",
       [](SamplePass& pass) { pass.session.SetForwardUrl("http://127.0.0.1:9/api/telemetry/"); }},
      // Nothing is forwarded without a station: a box says so.
      {"forward-loaded",
       {},
       Arguments{"pass.kss"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.ForwardLoadedFrames(); }},
      {"wait-forwarded",
       {"0"},
       Arguments{"soon"},
       "takes one number of SECONDS 0 to 31622400",
       [](SamplePass& pass) { pass.session.WaitUntilForwarded(std::chrono::seconds(0)); }},
      // The attempt begins at once; the StatusLine says so.
      {"reconnect",
       {},
       Arguments{"now"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.ReconnectLink(); },
       [](SamplePass& pass) { pass.session.ConnectLink(kAbsentTnc); }},
      {"disconnect",
       {},
       Arguments{"now"},
       "takes no arguments",
       [](SamplePass& pass) { pass.session.DisconnectLink(); },
       [](SamplePass& pass) { pass.session.ConnectLink(kAbsentTnc); }},
  };
  return cases;
}

// The parser takes one flat list in which the action's name comes before its arguments, as in
// "channel 9".
Arguments Line(const std::string& name, const Arguments& arguments) {
  Arguments line{name};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return line;
}

// Comparing the two sets works in both directions: an action without a case fails, and so does a
// case whose action has left the table. The second member of insert's result is false for a name
// that is in the table twice.
TEST(BatchActionsTest, EveryActionOfTheTableHasACase) {
  std::set<std::string> inTable;
  for (const ActionRow& row : ActionTable()) {
    for (const ActionEntry& action : row.actions) {
      EXPECT_TRUE(inTable.insert(std::string(action.name)).second) << "twice: " << action.name;
    }
  }
  std::set<std::string> withCase;
  for (const ActionCase& c : Cases()) withCase.insert(c.name);
  EXPECT_EQ(withCase, inTable);
}

TEST(BatchActionsTest, CommandLineTakesTheValidArgumentsAndNamesWhatIsWrongWithOthers) {
  for (const ActionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const auto valid = ParseCommandLine(Line(c.name, c.valid));
    // The streamed part is evaluated only when the assertion fails, and then the variant does hold
    // the error, so std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(valid))
        << std::get<CommandLineError>(valid).message;
    const auto& actions = std::get<CommandLine>(valid).actions;
    // A single action means that none of the arguments was taken for the start of another one.
    ASSERT_EQ(actions.size(), 1u);
    // Arguments are passed on as typed: "0b02" is still lower case here and becomes a number
    // later.
    EXPECT_EQ(actions[0].arguments, c.valid);
    if (!c.wrong) continue;
    const auto wrong = ParseCommandLine(Line(c.name, *c.wrong));
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(wrong));
    // For channel with 45 this is "channel takes one channel number 0 to 44".
    EXPECT_EQ(std::get<CommandLineError>(wrong).message, c.name + " " + c.problem);
  }
}

// Each action does what its window command does, and no two actions do the same on the sample
// pass, so an action run by the handler of another one is caught.
TEST(BatchActionsTest, EveryActionRunsItsOwnWindowCommand) {
  std::string untouched;
  {
    // The block ends this session before the next begins. Two at once would compete for the
    // current directory, and relative names would land in the wrong folder.
    SamplePass pass;
    untouched = pass.Outcome();
  }
  std::map<std::string, std::string> actionOf;
  for (const ActionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::string prepared;
    {
      SamplePass pass;
      c.before(pass);
      // The outcome after the preparation alone. Without it, an action that does nothing could
      // pass on the traces its preparation left.
      prepared = pass.Outcome();
    }
    std::string byBatch;
    {
      SamplePass pass;
      c.before(pass);
      EXPECT_TRUE(pass.run.Run(Action{c.name, c.valid})) << pass.err.str();
      byBatch = pass.Outcome();
    }
    std::string byHand;
    {
      SamplePass pass;
      c.before(pass);
      c.byHand(pass);
      byHand = pass.Outcome();
    }
    // The first check compares the action with the window command. The next two make sure there
    // was something to compare: a command without a visible effect would equal any action that
    // does nothing. Where before is empty, prepared and untouched are the same state.
    EXPECT_EQ(byBatch, byHand);
    EXPECT_NE(byHand, untouched) << "the case shows nothing on the sample pass";
    EXPECT_NE(byHand, prepared) << "the action shows nothing after what it needs";
    // The outcome is the key. If it is already there, emplace keeps the old entry and returns it,
    // so the message can name the earlier action.
    const auto [same, isNew] = actionOf.emplace(byHand, c.name);
    EXPECT_TRUE(isNew) << "does the same as " << same->second;
  }
}

// The actions part of the usage with every run of blanks and line ends as one blank.
std::string UsageActionsInOneLine() {
  const std::string usage = Usage();
  const auto from = usage.find("actions (");
  const auto to = usage.find("exit status");
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  std::string text;
  for (const char c : usage.substr(from, to - from)) {
    const bool blank = c == ' ' || c == '\n';
    // A blank is added only after a character that is not blank, so "FILE:\n     the" becomes
    // "FILE: the". The blank after the last row is kept, and the search for whole rows below needs
    // it.
    if (!blank) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  return text;
}

TEST(BatchActionsTest, UsageListsEveryRowWithItsDescriptionInOrderWithinTheWidth) {
  const std::string actions = UsageActionsInOneLine();
  std::size_t after = 0;
  for (const ActionRow& row : ActionTable()) {
    std::string expected;
    for (const ActionEntry& action : row.actions) {
      expected += (expected.empty() ? "" : ", ") + action.Usage();
    }
    std::string description(row.description);
    // The backticks mark code for the README; the usage shows the descriptions without them.
    std::erase(description, '`');
    expected += " " + description;
    // The blanks on both sides keep a row from matching inside a longer word, and starting at
    // after enforces the order of the table.
    const auto at = actions.find(" " + expected + " ", after);
    EXPECT_NE(at, std::string::npos) << expected;
    // The match starts at the blank before the row, so this is the position of the row's last
    // character. The blank behind it is still ahead and can serve as the leading blank of the next
    // row. After a miss the position stays, so later rows are still checked.
    if (at != std::string::npos) after = at + expected.size();
  }
  std::istringstream lines(Usage());
  for (std::string line; std::getline(lines, line);) {
    // The synopsis line is exempt from the width.
    if (line.rfind("usage:", 0) == 0) continue;
    EXPECT_LE(line.size(), 100u) << line;
  }
}

// Descriptions begin after 27 characters, and continued lines are indented as far. The names of
// the three write actions take 2 + 31 = 33, so their description moves to a line of its own. The
// click row shows the limit: 27 + 73 = 100 characters still fit on one line.
TEST(BatchActionsTest, UsageKeepsDescriptionsInTheirColumn) {
  const std::string usage = Usage();
  EXPECT_NE(usage.find("\n  open-kiss [FILE...]      File, \"Open Kiss File\"; the dialog returns "
                       "these files. No FILE: the\n                           dialog is "
                       "cancelled.\n"),
            std::string::npos)
      << usage;
  EXPECT_NE(usage.find("\n  write-csv, write-tlm, write-mag\n                           the three "
                       "items of the \"TLM File\" menu, written beside the input file:\n"),
            std::string::npos)
      << usage;
  EXPECT_NE(usage.find("\n  click BOX                clicks the check box BOX: ChannelBarBox, "
                       "CompletePassBox or SignalBarBox.\n"),
            std::string::npos)
      << usage;
}

TEST(BatchActionsTest, ReadmeHoldsTheTableOfActions) {
  std::ifstream file(testing::SourceDir() + "/README.md", std::ios::binary);
  ASSERT_TRUE(file) << "no README.md";
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  // This marker includes its line end and the closing one does not, so the text between them is
  // the table with its own last line end. The comparison is exact: one changed blank fails it.
  const std::string begin = "<!-- batch-actions:begin -->\n";
  const std::string end = "<!-- batch-actions:end -->";
  const auto from = readme.find(begin);
  ASSERT_NE(from, std::string::npos) << "no " << begin;
  // Searching from the first marker on ignores a closing marker that stands earlier in the text
  // and keeps the length below from going negative.
  const auto to = readme.find(end, from);
  ASSERT_NE(to, std::string::npos) << "no " << end;
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), ActionsMarkdown())
      << "put the output of `morvik-batch --markdown-actions` between the markers of README.md";
}

}  // namespace
}  // namespace morvik::batch
