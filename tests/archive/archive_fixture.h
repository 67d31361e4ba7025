// An archive in a folder of its own for the archive's tests, and what it holds in plain values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/reception_time.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {

// Opens (or makes) the archive at path; the test fails when there is none.
inline std::unique_ptr<Archive> OpenArchiveAt(
    const std::string& path, std::int64_t mergeMilliseconds = kDefaultMergeMilliseconds) {
  ArchiveOptions options;
  options.path = path;
  options.mergeMilliseconds = mergeMilliseconds;
  options.utcSeconds = [] { return std::int64_t{1'773'480'000}; };  // 2026-03-14 09:20:00
  auto opening = Archive::Open(options);
  EXPECT_TRUE(opening.archive) << (opening.problem ? opening.problem->text : "");
  return std::move(opening.archive);
}

template <typename T>
T Value(std::variant<T, ArchiveProblem> result) {
  if (auto* problem = std::get_if<ArchiveProblem>(&result)) {
    ADD_FAILURE() << problem->text;
    return T{};
  }
  return std::move(std::get<T>(result));
}

// A reception's time from its text; the test fails for a text that is no time.
inline ReceptionTime At(std::string_view text) {
  const auto time = ReadReceptionTime(text);
  EXPECT_TRUE(time) << text;
  return time.value_or(ReceptionTime{});
}

// A frame as the archive holds it, with its receptions as texts "station@time@source".
struct FrameSummary {
  std::string time;  // IsoReceptionTime, with "~" after it when not precise
  Bytes ax25;
  std::int64_t spread = 0;
  std::vector<std::string> receptions;
  friend bool operator==(const FrameSummary&, const FrameSummary&) = default;
  friend std::ostream& operator<<(std::ostream& out, const FrameSummary& frame) {
    out << frame.time << " (" << frame.ax25.size() << " bytes, spread " << frame.spread << " ms):";
    for (const auto& reception : frame.receptions) out << " " << reception;
    return out;
  }
};

inline std::string TimeText(const ReceptionTime& time) {
  return IsoReceptionTime(time.milliseconds) + (time.precise ? "" : "~");
}

inline std::vector<FrameSummary> FramesOf(Archive& archive, std::int64_t from = INT64_MIN,
                                          std::int64_t to = INT64_MAX) {
  std::vector<FrameSummary> frames;
  std::vector<std::int64_t> ids;
  const auto problem = archive.ForEachFrame(from, to, [&](const ArchivedFrame& frame) {
    frames.push_back({TimeText(frame.time),
                      Bytes(frame.ax25.begin(), frame.ax25.end()),
                      frame.spreadMilliseconds,
                      {}});
    ids.push_back(frame.id);
    return true;
  });
  EXPECT_FALSE(problem) << problem->text;
  const auto receptions = Value(archive.ReceptionsOf(ids));
  for (std::size_t i = 0; i < receptions.size() && i < frames.size(); ++i) {
    for (const auto& reception : receptions[i]) {
      frames[i].receptions.push_back(reception.station + "@" + TimeText(reception.time) + "@" +
                                     reception.source);
    }
  }
  return frames;
}

}  // namespace morvik::testing
