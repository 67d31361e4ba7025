// Telling a recording's kind from its first bytes.
#include "input/input_kind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/frame_builder.h"
#include "support/test_paths.h"

namespace morvik::testing {
namespace {

// Hands the first bytes of recordings to DetectInputKind and checks the kind it reports. The bytes
// come from the committed examples, from the frame builders or from literals, and reach the
// detector without a file name, so the content alone decides. Input that matches no kind has to
// come back as kUnknown.
const std::string kExamples = ExamplesDir();

// As the window reads a dropped file: its first 64 KiB.
std::string HeadOf(const std::string& path) {
  // A shorter file is returned whole; a longer one may be cut in the middle of a line or frame.
  return ReadFile(path).substr(0, 64 * 1024);
}

std::string KissBytes() {
  KissRecording recording;
  recording.Timestamp("2026-03-14 10:21:00.000").Frame(BeaconFrame("MHello\r"));
  // Built from a pair of iterators, so zero bytes in the recording do not end the string.
  return std::string(recording.Data().begin(), recording.Data().end());
}

std::string RandomLetters() {
  // The seed is fixed and the sequence of mt19937 is standardised, so the text is the same on each
  // run.
  std::mt19937 random(20260314);
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    const unsigned pick = random() % 30;
    // Of 30 values 26 give a letter, three a blank and one a line end. There are lines, but no
    // digits and no separators.
    text += pick < 26 ? static_cast<char>('a' + pick) : (pick < 29 ? ' ' : '\n');
  }
  return text;
}

struct KindCase {
  const char* name;
  std::string firstBytes;
  InputKind kind;
};

class InputKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(InputKindTest, DetectsTheKind) {
  EXPECT_EQ(DetectInputKind(GetParam().firstBytes), GetParam().kind);
}

// A title line does not hide the kind of the lines below it: "timestamp,frame" followed by two
// frames is still kSatnogs.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputKindTest,
    ::testing::Values(
        KindCase{"ExampleKiss", HeadOf(kExamples + "/pass.kss"), InputKind::kKiss},
        KindCase{"ExampleSatnogs", HeadOf(kExamples + "/pass_satnogs.csv"), InputKind::kSatnogs},
        KindCase{"ExampleContinuum", HeadOf(kExamples + "/pass_continuum.csv"),
                 InputKind::kContinuum},
        KindCase{"KissRecording", KissBytes(), InputKind::kKiss},
        KindCase{"SatnogsLine",
                 SatnogsLine("2026-03-14 10:21:00", TelemetryFrame().Raw(6, 1).Ax25()),
                 InputKind::kSatnogs},
        KindCase{"SatnogsLinesBelowATitle",
                 "timestamp,frame\r\n" + SatnogsLine("2026-03-14 10:21:00", BeaconFrame("Mx\r")) +
                     SatnogsLine("2026-03-14 10:21:01", BeaconFrame("My\r")),
                 InputKind::kSatnogs},
        KindCase{
            "SatnogsDatabaseExport",
            SatnogsLine("2026-03-14 10:21:00", BeaconFrame("Mx\r"), "") + "|12345678|Station-42\n",
            InputKind::kSatnogs},
        KindCase{"ContinuumWithCommas", "2026-03-14 10:21:00,-98.5\n2026-03-14 10:21:01,-97\n",
                 InputKind::kContinuum},
        KindCase{"ContinuumWithCarriageReturns",
                 "2026-03-14 10:21:00;-98.5\r2026-03-14 10:21:01;-97\r", InputKind::kContinuum},
        KindCase{"Empty", "", InputKind::kUnknown},
        KindCase{"RandomText", RandomLetters(), InputKind::kUnknown},
        KindCase{"OnlyLineEnds", "\r\n\r\n\n", InputKind::kUnknown}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvik::testing
