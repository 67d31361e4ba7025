// The command line of morvik-batch: options, then actions separated by ";".
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvik::batch {
namespace {

using Args = std::vector<std::string>;

// Checks the parser alone, on argument lists, without running an action. Accepted lines go through
// this helper, which unwraps the parsed result and records a test failure if the line was
// rejected. Tests of rejected lines call the parser directly, because they need the error it
// returns instead.
CommandLine Parsed(const Args& args) {
  auto result = ParseCommandLine(args);
  if (const auto* error = std::get_if<CommandLineError>(&result)) {
    ADD_FAILURE() << "rejected: " << error->message;
    // The failure is recorded but the test goes on with an empty command line, so a test must
    // assert the number of actions before indexing them.
    return {};
  }
  return std::get<CommandLine>(std::move(result));
}

TEST(CommandLineTest, OptionsAndActionsSeparatedBySemicolons) {
  const CommandLine line =
      Parsed({"--home", "/tmp/morvik home", "--decimal-separator", ",", "open-kiss", "/data/b.kss",
              "/data/A.kss", ";", "slider", "3", ";", "channel", "44", ";", "click",
              "ChannelBarBox", ";", "state"});
  EXPECT_EQ(line.home, "/tmp/morvik home");
  EXPECT_EQ(line.decimalSeparator, ',');
  EXPECT_FALSE(line.help);
  // Four separators make five actions. The assertion stops the test here if the number is wrong,
  // since the lines below index the list.
  ASSERT_EQ(line.actions.size(), 5u);
  EXPECT_EQ(line.actions[0].name, "open-kiss");
  EXPECT_EQ(line.actions[0].arguments, (Args{"/data/b.kss", "/data/A.kss"}));
  EXPECT_EQ(line.actions[1].name, "slider");
  EXPECT_EQ(line.actions[1].arguments, (Args{"3"}));
  EXPECT_EQ(line.actions[2].name, "channel");
  EXPECT_EQ(line.actions[2].arguments, (Args{"44"}));
  EXPECT_EQ(line.actions[3].name, "click");
  EXPECT_EQ(line.actions[4].name, "state");
  EXPECT_TRUE(line.actions[4].arguments.empty());
}

TEST(CommandLineTest, NothingButTheStartUp) {
  const CommandLine line = Parsed({});
  // Options that were not given stay unset, so the caller can tell them from given ones.
  EXPECT_FALSE(line.home);
  EXPECT_FALSE(line.decimalSeparator);
  EXPECT_TRUE(line.actions.empty());
}

TEST(CommandLineTest, OnlyAnArgumentThatIsExactlyASemicolonSeparates) {
  // The fourth argument is a backslash and a semicolon, two characters, so it is passed on as it
  // stands. Only the lone ";" splits this line, giving two actions.
  const CommandLine line = Parsed({"open-kiss", "a;b.kss", ";x", "\\;", ";", "state", "out;.json"});
  ASSERT_EQ(line.actions.size(), 2u);
  EXPECT_EQ(line.actions[0].arguments, (Args{"a;b.kss", ";x", "\\;"}));
  EXPECT_EQ(line.actions[1].arguments, (Args{"out;.json"}));
}

TEST(CommandLineTest, OpenKissWithoutFilesIsTheCancelledDialog) {
  const CommandLine line = Parsed({"open-kiss", ";", "state"});
  ASSERT_EQ(line.actions.size(), 2u);
  // The parser accepts the missing files and passes on an empty list; treating that as a cancelled
  // dialog is left to the run.
  EXPECT_TRUE(line.actions[0].arguments.empty());
}

TEST(CommandLineTest, HelpIsAnOption) {
  EXPECT_TRUE(Parsed({"--help"}).help);
}

TEST(CommandLineTest, BothDecimalSeparatorsAreAccepted) {
  EXPECT_EQ(Parsed({"--decimal-separator", "."}).decimalSeparator, '.');
  EXPECT_EQ(Parsed({"--decimal-separator", ","}).decimalSeparator, ',');
}

TEST(CommandLineTest, ChannelsZeroTo44AndAnySliderPositionAreAccepted) {
  EXPECT_EQ(Parsed({"channel", "0"}).actions.size(), 1u);
  EXPECT_EQ(Parsed({"channel", "44"}).actions.size(), 1u);
  // The parser checks that a slider position is a whole number but not its range, so -5 and 70000
  // pass while "three" and "1.5" are rejected below. A channel is held to 0 to 44 here.
  EXPECT_EQ(Parsed({"slider", "-5"}).actions.size(), 1u);
  EXPECT_EQ(Parsed({"slider", "70000"}).actions.size(), 1u);
}

class BadCommandLineTest : public ::testing::TestWithParam<Args> {};

TEST_P(BadCommandLineTest, IsRejectedAsAWhole) {
  const auto result = ParseCommandLine(GetParam());
  // One bad action spoils the line wherever it stands: with "channel 45" in the middle, the result
  // holds an error and no actions, so the valid open-kiss before it is not handed out either.
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(result));
  EXPECT_FALSE(std::get<CommandLineError>(result).message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommandLineTest,
    ::testing::Values(
        Args{"frobnicate"}, Args{"state", ";", "frobnicate"}, Args{"channel", "45"},
        Args{"channel", "-1"}, Args{"channel"}, Args{"channel", "1", "2"}, Args{"channel", "x"},
        Args{"channel", "2x"}, Args{"channel", ""}, Args{"click", "Foo"}, Args{"click"},
        Args{"click", "ChannelBarBox", "ChannelBarBox"}, Args{"slider"}, Args{"slider", "three"},
        Args{"slider", "1.5"}, Args{"state", "a.json", "b.json"}, Args{"--decimal-separator", "x"},
        Args{"--decimal-separator", ".,"}, Args{"--decimal-separator"}, Args{"--home"},
        Args{"--bogus"}, Args{"open-kiss", "a.kss", ";", "channel", "45", ";", "state"},
        Args{"connect"}, Args{"connect", "tcp://host:1"}, Args{"connect", "kiss-tcp://host"},
        Args{"connect", "agw://h:1", "agw://h:2"}, Args{"wait-frames"}, Args{"wait-frames", "-1"},
        Args{"wait-frames", "5", "x"}, Args{"wait-frames", "5", "10", "20"},
        Args{"wait-frames", "5", "99999999999"}, Args{"reconnect", "now"},
        Args{"disconnect", "now"},
        // An empty group would swallow the action after it.
        Args{"open-kiss", "a.kss", ";", ";", "check-limits"}, Args{";", "check-limits"}, Args{";"},
        Args{"state", ";"}));

TEST(CommandLineTest, AnEmptyGroupIsNamed) {
  for (const Args& args :
       {Args{"open-kiss", "a.kss", ";", ";", "check-limits"}, Args{";", "check-limits"}}) {
    const auto result = ParseCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(result));
    // The exact text is checked for a separator at the start and for two in a row; the table above
    // only asks for some message.
    EXPECT_EQ(std::get<CommandLineError>(result).message, "an empty action before a ';'");
  }
}

TEST(CommandLineTest, LinkActionsTakeTheirArguments) {
  for (const Args& args :
       {Args{"connect", "kiss-tcp://127.0.0.1:8001"}, Args{"connect", "agw://[::1]:8000"},
        Args{"connect", "kiss-serial:/dev/ttyUSB0?baud=1200"}, Args{"wait-frames", "100"},
        Args{"wait-frames", "0", "5"}, Args{"reconnect"}, Args{"disconnect"}}) {
    EXPECT_EQ(Parsed(args).actions.size(), 1u) << args[0];
  }
}

TEST(CommandLineTest, UsageNamesTheCommandLine) {
  const std::string usage = Usage();
  // Parts of the text are searched for, so the wording around them can change without breaking
  // this test.
  EXPECT_NE(usage.find("morvik-batch [--home DIR] [--decimal-separator C]"), std::string::npos);
  for (const char* action : {"open-kiss", "slider", "channel", "click", "state"}) {
    EXPECT_NE(usage.find(action), std::string::npos) << action;
  }
}

}  // namespace
}  // namespace morvik::batch
