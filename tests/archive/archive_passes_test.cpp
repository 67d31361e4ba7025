// Passes: consecutive frames at most ten minutes apart, kept up to date however the frames came.
#include <gtest/gtest.h>

#include <random>

#include "archive_fixture.h"

namespace morvik::testing {
namespace {

constexpr std::int64_t kT0 = 1'773'483'667'000;  // 2026-03-14 10:21:07
constexpr std::int64_t kMinute = 60'000;

struct Heard {
  std::int64_t time;
  int frame;  // which bytes: even ones telemetry, odd ones beacons
  std::string station;
};

Bytes BytesOf(int frame) {
  return frame % 2 == 0 ? TelemetryFrame().Raw(0, frame).Ax25()
                        : BeaconFrame("M beacon " + std::to_string(frame));
}

void AddAll(Archive& archive, const std::vector<Heard>& heard) {
  std::vector<Bytes> bytes;
  bytes.reserve(heard.size());
  std::vector<Reception> receptions;
  for (const Heard& one : heard) {
    bytes.push_back(BytesOf(one.frame));
    receptions.push_back({bytes.back(), one.station, {one.time, true}, "x"});
  }
  Value(archive.Add(receptions));
}

TEST(ArchivePasses, GroupsFramesAtMostTenMinutesApart) {
  TempDir dir;
  auto archive = OpenArchiveAt(dir.File("archive.sqlite"));
  AddAll(*archive, {{kT0, 0, "DL1ABC"},
                    {kT0 + 10 * kMinute, 1, "OK2XYZ"},  // exactly ten minutes: the same pass
                    {kT0 + 10 * kMinute + 2000, 1, "SatNOGS"},
                    {kT0 + 20 * kMinute + 2001, 2, "DL1ABC"},  // one millisecond more: a new one
                    {kT0 + 90 * kMinute, 4, "local"},
                    {kT0 + 91 * kMinute, 6, "local"}});
  const auto passes = Value(archive->Passes());
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0],
            (ArchivePass{kT0, kT0 + 10 * kMinute, 2, 1, {"DL1ABC", "OK2XYZ", "SatNOGS"}}));
  EXPECT_EQ(passes[1],
            (ArchivePass{kT0 + 20 * kMinute + 2001, kT0 + 20 * kMinute + 2001, 1, 1, {"DL1ABC"}}));
  EXPECT_EQ(passes[2], (ArchivePass{kT0 + 90 * kMinute, kT0 + 91 * kMinute, 2, 2, {"local"}}));
}

// Frames added in many Adds, in any order, with passes asked for in between, give the passes of
// the same frames added at once: a frame that bridges two passes joins them, a frame whose time
// moves earlier moves its pass.
TEST(ArchivePasses, StayUpToDateWhateverTheOrderOfAdds) {
  std::mt19937 random(20260314);
  std::vector<Heard> heard;
  for (int pass = 0; pass < 12; ++pass) {
    const std::int64_t start = kT0 + pass * 20 * kMinute + (pass % 3) * 2 * kMinute;
    for (int i = 0; i < 40; ++i) {
      const int frame = pass * 100 + i;
      heard.push_back({start + i * 9000, frame, i % 4 == 0 ? "DL1ABC" : "local"});
      if (i % 5 == 0) heard.push_back({start + i * 9000 - 1500, frame, "OK2XYZ"});
    }
  }
  // Frames in the gaps that bridge passes, some only later.
  heard.push_back({kT0 + 14 * kMinute, 9001, "SatNOGS"});
  heard.push_back({kT0 + 115 * kMinute, 9003, "SatNOGS"});

  TempDir once;
  auto whole = OpenArchiveAt(once.File("archive.sqlite"));
  AddAll(*whole, heard);
  const auto expected = Value(whole->Passes());

  std::shuffle(heard.begin(), heard.end(), random);
  TempDir pieces;
  auto archive = OpenArchiveAt(pieces.File("archive.sqlite"));
  for (std::size_t first = 0; first < heard.size();) {
    const std::size_t count = std::min<std::size_t>(heard.size() - first, 1 + random() % 60);
    AddAll(*archive,
           std::vector<Heard>(heard.begin() + static_cast<std::ptrdiff_t>(first),
                              heard.begin() + static_cast<std::ptrdiff_t>(first + count)));
    first += count;
    if (random() % 3 == 0) Value(archive->Passes());
  }
  EXPECT_EQ(Value(archive->Passes()), expected);
  EXPECT_EQ(expected.size(), 10u);  // the bridges joined passes
}

}  // namespace
}  // namespace morvik::testing
