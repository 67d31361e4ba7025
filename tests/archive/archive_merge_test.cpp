// One frame, many receptions: the merge rule as a table of cases, each taken in one Add, one
// Add per reception, and in the reverse order, which must all give the same frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/heard_by.h"
#include "archive_fixture.h"

namespace morvik::testing {
namespace {

struct Heard {
  char bytes;  // frames 'A', 'B': beacons whose texts differ
  std::string station;
  std::string time;
  std::string source = "capture.kss";
};

struct Expected {
  char bytes;
  std::string time;  // with "~" when in whole seconds
  std::int64_t spread;
  std::size_t receptions;
};

struct MergeCase {
  std::string name;
  std::vector<Heard> heard;
  std::vector<Expected> frames;  // in time order
};

Bytes FrameOf(char bytes) {
  return BeaconFrame(std::string("M beacon ") + bytes);
}

const std::vector<MergeCase>& MergeCases() {
  static const std::vector<MergeCase> cases = {
      {"WithinTheWindowOneFrame",
       {{'A', "DL1ABC", "2026-03-14 10:00:00"}, {'A', "OK2XYZ", "2026-03-14 10:00:05"}},
       {{'A', "2026-03-14T10:00:00.000Z~", 5000, 2}}},
      {"ExactlyTheWindowApartOneFrame",
       {{'A', "DL1ABC", "2026-03-14 10:00:00.250"}, {'A', "DL1ABC", "2026-03-14 10:00:10.250"}},
       {{'A', "2026-03-14T10:00:00.250Z", 10000, 2}}},
      {"BeyondTheWindowTwoFrames",
       {{'A', "DL1ABC", "2026-03-14 10:00:00.000"}, {'A', "DL1ABC", "2026-03-14 10:00:10.001"}},
       {{'A', "2026-03-14T10:00:00.000Z", 0, 1}, {'A', "2026-03-14T10:00:10.001Z", 0, 1}}},
      {"BytesDifferingNeverMerge",
       {{'A', "DL1ABC", "2026-03-14 10:00:00"}, {'B', "DL1ABC", "2026-03-14 10:00:00"}},
       {{'A', "2026-03-14T10:00:00.000Z~", 0, 1}, {'B', "2026-03-14T10:00:00.000Z~", 0, 1}}},
      {"MillisecondTimeBeforeEarlierWholeSecond",
       {{'A', "SatNOGS", "2026-03-14 10:00:00", "satnogs"},
        {'A', "DL1ABC", "2026-03-14 10:00:00.800"}},
       {{'A', "2026-03-14T10:00:00.800Z", 800, 2}}},
      {"EarliestMillisecondTime",
       {{'A', "OK2XYZ", "2026-03-14 10:00:01.500"},
        {'A', "DL1ABC", "2026-03-14 10:00:00.200"},
        {'A', "SatNOGS", "2026-03-14 09:59:59", "satnogs"}},
       {{'A', "2026-03-14T10:00:00.200Z", 2500, 3}}},
      {"EarliestWholeSecondWithoutMilliseconds",
       {{'A', "SatNOGS", "2026-03-14 10:00:03", "satnogs"}, {'A', "local", "2026-03-14 10:00:01"}},
       {{'A', "2026-03-14T10:00:01.000Z~", 2000, 2}}},
      {"RepeatedBeaconAfterTheWindowNewFrames",
       {{'A', "local", "2026-03-14 10:00:00"},
        {'A', "local", "2026-03-14 10:00:30"},
        {'A', "local", "2026-03-14 10:01:00"}},
       {{'A', "2026-03-14T10:00:00.000Z~", 0, 1},
        {'A', "2026-03-14T10:00:30.000Z~", 0, 1},
        {'A', "2026-03-14T10:01:00.000Z~", 0, 1}}},
      // The middle one is within the window of both ends: all three are one frame, whichever
      // came first.
      {"AReceptionBetweenTwoJoinsThem",
       {{'A', "local", "2026-03-14 10:00:00"},
        {'A', "SatNOGS", "2026-03-14 10:00:16", "satnogs"},
        {'A', "OK2XYZ", "2026-03-14 10:00:08"}},
       {{'A', "2026-03-14T10:00:00.000Z~", 16000, 3}}},
      {"ThreeStations",
       {{'A', "OK2XYZ", "2026-03-14 10:00:00.900"},
        {'A', "SatNOGS", "2026-03-14 10:00:01", "satnogs"},
        {'A', "DL1ABC", "2026-03-14 10:00:00.100"}},
       {{'A', "2026-03-14T10:00:00.100Z", 900, 3}}},
      {"TheSameReceptionTwiceIsOne",
       {{'A', "local", "2026-03-14 10:00:00"}, {'A', "local", "2026-03-14 10:00:00"}},
       {{'A', "2026-03-14T10:00:00.000Z~", 0, 1}}},
      {"TheSameStationFromAnotherSourceIsAnotherReception",
       {{'A', "local", "2026-03-14 10:00:00", "tcp://localhost:8001"},
        {'A', "local", "2026-03-14 10:00:00", "capture.kss"}},
       {{'A', "2026-03-14T10:00:00.000Z~", 0, 2}}},
  };
  return cases;
}

std::vector<Reception> ReceptionsOf(const std::vector<Heard>& heard, std::vector<Bytes>& storage) {
  storage.clear();
  storage.reserve(heard.size());
  std::vector<Reception> receptions;
  for (const Heard& one : heard) {
    storage.push_back(FrameOf(one.bytes));
    receptions.push_back({storage.back(), one.station, At(one.time), one.source});
  }
  return receptions;
}

std::vector<FrameSummary> Merged(const std::vector<Heard>& heard, bool oneAddEach) {
  TempDir dir;
  auto archive = OpenArchiveAt(dir.File("archive.sqlite"));
  std::vector<Bytes> storage;
  const auto receptions = ReceptionsOf(heard, storage);
  if (oneAddEach) {
    for (const auto& reception : receptions) Value(archive->Add(std::span(&reception, 1)));
  } else {
    Value(archive->Add(receptions));
  }
  // Frames of one time come in the order they were first added; the case compares them by
  // their bytes.
  auto frames = FramesOf(*archive);
  std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) {
    return std::tie(a.time, a.ax25) < std::tie(b.time, b.ax25);
  });
  for (auto& frame : frames) std::sort(frame.receptions.begin(), frame.receptions.end());
  return frames;
}

class MergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTable, GivesTheFramesWhateverTheOrder) {
  const MergeCase& c = GetParam();
  const auto frames = Merged(c.heard, false);
  ASSERT_EQ(frames.size(), c.frames.size()) << ::testing::PrintToString(frames);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].ax25, FrameOf(c.frames[i].bytes)) << i;
    EXPECT_EQ(frames[i].time, c.frames[i].time) << i;
    EXPECT_EQ(frames[i].spread, c.frames[i].spread) << i;
    EXPECT_EQ(frames[i].receptions.size(), c.frames[i].receptions) << frames[i];
  }
  EXPECT_EQ(Merged(c.heard, true), frames);
  std::vector<Heard> reversed(c.heard.rbegin(), c.heard.rend());
  EXPECT_EQ(Merged(reversed, true), frames);
  EXPECT_EQ(Merged(reversed, false), frames);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeTable, ::testing::ValuesIn(MergeCases()),
                         [](const auto& info) { return info.param.name; });

TEST(ArchiveMerge, TheWindowIsASetting) {
  TempDir dir;
  auto archive = OpenArchiveAt(dir.File("archive.sqlite"), 2000);
  const Bytes frame = FrameOf('A');
  const std::vector<Reception> receptions = {{frame, "local", At("2026-03-14 10:00:00"), "a"},
                                             {frame, "local", At("2026-03-14 10:00:02"), "a"},
                                             {frame, "local", At("2026-03-14 10:00:05"), "a"}};
  Value(archive->Add(receptions));
  EXPECT_EQ(FramesOf(*archive).size(), 2u);
}

TEST(ArchiveMerge, CountsFramesReceptionsAndStations) {
  TempDir dir;
  auto archive = OpenArchiveAt(dir.File("archive.sqlite"));
  const Bytes a = FrameOf('A');
  const Bytes b = FrameOf('B');
  const std::vector<Reception> first = {{a, "DL1ABC", At("2026-03-14 10:00:00"), "x"},
                                        {b, "DL1ABC", At("2026-03-14 10:00:01"), "x"}};
  const auto added = Value(archive->Add(first));
  EXPECT_EQ(added.frames, 2);
  EXPECT_EQ(added.receptions, 2);
  // The bridge between two frames of the same bytes takes one frame away.
  const std::vector<Reception> second = {{a, "OK2XYZ", At("2026-03-14 10:00:03"), "y"},
                                         {a, "OK2XYZ", At("2026-03-14 10:00:03"), "y"},
                                         {a, "SatNOGS", At("2026-03-14 10:00:12"), "y"}};
  const auto more = Value(archive->Add(second));
  EXPECT_EQ(more.frames, 0);
  EXPECT_EQ(more.receptions, 2);
  const auto counts = Value(archive->Counts());
  EXPECT_EQ(counts.frames, 2);
  EXPECT_EQ(counts.receptions, 4);
  EXPECT_EQ(counts.stations, 3);
}

TEST(ArchiveMerge, TwoFramesBridgedLaterBecomeOne) {
  TempDir dir;
  auto archive = OpenArchiveAt(dir.File("archive.sqlite"));
  const Bytes a = FrameOf('A');
  const std::vector<Reception> ends = {{a, "DL1ABC", At("2026-03-14 10:00:00.500"), "x"},
                                       {a, "OK2XYZ", At("2026-03-14 10:00:00.500"), "x"},
                                       {a, "SatNOGS", At("2026-03-14 10:00:18"), "s"}};
  Value(archive->Add(ends));
  ASSERT_EQ(FramesOf(*archive).size(), 2u);
  const std::vector<Reception> bridge = {{a, "local", At("2026-03-14 10:00:09"), "x"}};
  const auto added = Value(archive->Add(bridge));
  EXPECT_EQ(added.frames, -1);
  EXPECT_EQ(added.receptions, 1);
  const auto frames = FramesOf(*archive);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].time, "2026-03-14T10:00:00.500Z");
  EXPECT_EQ(frames[0].receptions,
            (std::vector<std::string>{
                "DL1ABC@2026-03-14T10:00:00.500Z@x", "OK2XYZ@2026-03-14T10:00:00.500Z@x",
                "local@2026-03-14T10:00:09.000Z~@x", "SatNOGS@2026-03-14T10:00:18.000Z~@s"}));
  EXPECT_EQ(Value(archive->Counts()).frames, 1);
}

TEST(HeardBy, NamesEachStationOnceWithHowMuchLater) {
  const std::vector<StoredReception> receptions = {
      {"DL1ABC", At("2026-03-14 10:00:00.200"), "a"},
      {"DL1ABC", At("2026-03-14 10:00:00.500"), "b"},
      {"OK2XYZ", At("2026-03-14 10:00:01.000"), "c"},
      {"SatNOGS", At("2026-03-14 10:00:01"), "satnogs"},
      {"OK1AAA", At("2026-03-14 10:00:02.455"), "d"}};
  EXPECT_EQ(HeardByText(receptions, NumberFormat('.')),
            "heard by 4: DL1ABC, OK2XYZ +0.8 s, SatNOGS +0.8 s, OK1AAA +2.255 s");
  EXPECT_EQ(HeardByText(std::span(receptions).first(1), NumberFormat(',')), "heard by 1: DL1ABC");
  EXPECT_EQ(HeardByText({}, NumberFormat('.')), "");
  const std::vector<StoredReception> comma = {{"A", At("2026-03-14 10:00:00"), "x"},
                                              {"B", At("2026-03-14 10:00:01.500"), "x"}};
  EXPECT_EQ(HeardByText(comma, NumberFormat(',')), "heard by 2: A, B +1,5 s");
}

}  // namespace
}  // namespace morvik::testing
