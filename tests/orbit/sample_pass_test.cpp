// The element set of examples/morvik1.tle over the sample station: the sample recordings' pass
// (2026-03-14 10:21:00 to 10:30:58) lies within a pass of about 54 degrees.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "orbit/orbit_values.h"
#include "orbit/passes.h"
#include "orbit/tle.h"
#include "orbit_fixtures.h"
#include "support/test_paths.h"

namespace morvik::testing {
namespace {

const GroundStation kSampleStation{49.73145, -8.95564, 0};

TwoLineElements SampleElements() {
  std::ifstream file(ExamplesDir() + "/morvik1.tle", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const auto parsed = ParseTle(text.str());
  if (const auto* problem = std::get_if<TleProblem>(&parsed))
    ADD_FAILURE() << TleProblemText(*problem);
  const auto chosen = ChooseElements(std::get<std::vector<TwoLineElements>>(parsed), 99999);
  if (const auto* why = std::get_if<std::string>(&chosen)) ADD_FAILURE() << *why;
  return std::get<TwoLineElements>(chosen);
}

TEST(SampleOrbitTest, TheElementsAreThoseOfA500KmSunSynchronousOrbitAFewDaysOld) {
  const TwoLineElements elements = SampleElements();
  EXPECT_EQ(elements.name, "MORVIK-1");
  const Sgp4 sgp4 = PropagatorOf(elements);
  EXPECT_NEAR(sgp4.PeriodMinutes(), 94.6, 0.1);
  const double first = Utc("2026-03-14 10:21:00");
  EXPECT_GT(ElementsAgeDays(elements, first), 2);
  EXPECT_LT(ElementsAgeDays(elements, first), 5);
  const auto values = OrbitAtStation(sgp4, std::nullopt).At(first);
  ASSERT_TRUE(std::holds_alternative<OrbitValues>(values));
  EXPECT_NEAR(std::get<OrbitValues>(values).height, 500, 20);
}

TEST(SampleOrbitTest, TheSatelliteRisesBeforeTheFirstRecordAndSetsAfterTheLast) {
  const Sgp4 sgp4 = PropagatorOf(SampleElements());
  const double first = Utc("2026-03-14 10:21:00");
  const double last = Utc("2026-03-14 10:30:58");
  const PassList list =
      FindPasses(sgp4, StationHorizon(kSampleStation), first - 86400, first + 86400);
  const Pass* sample = nullptr;
  for (const Pass& pass : list.passes) {
    if (pass.rise <= first && pass.set >= last) sample = &pass;
  }
  ASSERT_NE(sample, nullptr);
  EXPECT_GT(sample->rise, first - 60);
  EXPECT_LT(sample->set, last + 60);
  EXPECT_NEAR(sample->highest, (first + last) / 2, 30);
  EXPECT_GT(sample->highestElevation, 40);
  EXPECT_LT(sample->highestElevation, 70);
}

TEST(SampleOrbitTest, ElevationRisesThenFallsThroughTheRecordsInSunlight) {
  // The records' times: every 2 seconds from the first to the last.
  const OrbitAtStation orbit(PropagatorOf(SampleElements()), kSampleStation);
  const double first = Utc("2026-03-14 10:21:00");
  const double last = Utc("2026-03-14 10:30:58");
  std::vector<OrbitValues> records;
  for (double time = first; time <= last; time += 2) {
    const auto values = orbit.At(time);
    ASSERT_TRUE(std::holds_alternative<OrbitValues>(values));
    records.push_back(std::get<OrbitValues>(values));
    ASSERT_TRUE(records.back().look);
  }
  EXPECT_GT(records.front().look->elevation, 0);
  EXPECT_GT(records.back().look->elevation, 0);
  std::size_t top = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].look->elevation > records[top].look->elevation) top = i;
  }
  EXPECT_GT(top, records.size() / 3);
  EXPECT_LT(top, records.size() * 2 / 3);
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (i <= top) {
      EXPECT_GT(records[i].look->elevation, records[i - 1].look->elevation) << i;
      EXPECT_LT(records[i].look->range, records[i - 1].look->range) << i;
    } else {
      EXPECT_LT(records[i].look->elevation, records[i - 1].look->elevation) << i;
      EXPECT_GT(records[i].look->range, records[i - 1].look->range) << i;
    }
  }
  // From the north to the south, approaching then receding, in the morning sun of March.
  EXPECT_LT(records.front().look->rangeRate, -5);
  EXPECT_GT(records.back().look->rangeRate, 5);
  EXPECT_GT(records.front().latitude, records.back().latitude);
  for (const OrbitValues& values : records) EXPECT_EQ(values.illumination, 100);
}

}  // namespace
}  // namespace morvik::testing
