// The orbit at the times of a year of records (a million): the satellite's geodetic position,
// its azimuth, elevation, range and range rate from the station and its illumination; and the
// passes and eclipses of the coming 48 hours.
#include <benchmark/benchmark.h>

#include <string>

#include "orbit/eclipses.h"
#include "orbit/orbit_values.h"
#include "orbit/passes.h"
#include "orbit/tle.h"
#include "text/time_text.h"

namespace {

using namespace morvik;

constexpr std::int64_t kYear = 1'000'000;

// The element set of examples/morvik1.tle.
Sgp4 SampleOrbit() {
  const auto parsed = ParseTle(
      "MORVIK-1\r\n"
      "1 99999U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  9998\r\n"
      "2 99999  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 30940\r\n");
  return std::get<Sgp4>(Sgp4::Make(std::get<std::vector<TwoLineElements>>(parsed).at(0)));
}

double SampleStart() {
  return static_cast<double>(*DateToUnixTime("2026-03-14 10:21:00"));
}

void BM_OrbitValuesOfAYearOfRecords(benchmark::State& state) {
  const OrbitAtStation orbit(SampleOrbit(), GroundStation{49.73145, -8.95564, 0});
  // A record every 31.5 s: a million of them over a year, around the elements' epoch.
  const double first = SampleStart() - 182 * 86400.0;
  for (auto _ : state) {
    double sum = 0;
    for (std::int64_t i = 0; i < kYear; ++i) {
      const auto values = orbit.At(first + 31.5 * static_cast<double>(i));
      if (const auto* v = std::get_if<OrbitValues>(&values))
        sum += v->latitude + v->longitude + v->height + v->look->azimuth + v->look->elevation +
               v->illumination;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kYear);
}
BENCHMARK(BM_OrbitValuesOfAYearOfRecords)->Unit(benchmark::kMillisecond);

void BM_PassesOf48Hours(benchmark::State& state) {
  const Sgp4 sgp4 = SampleOrbit();
  const StationView station(GroundStation{49.73145, -8.95564, 0});
  for (auto _ : state) {
    const PassList list = FindPasses(sgp4, station, SampleStart(), SampleStart() + 48 * 3600);
    benchmark::DoNotOptimize(list.passes.data());
  }
}
BENCHMARK(BM_PassesOf48Hours)->Unit(benchmark::kMillisecond);

void BM_EclipsesOf48Hours(benchmark::State& state) {
  const Sgp4 sgp4 = SampleOrbit();
  for (auto _ : state) {
    const EclipseList list = FindEclipses(sgp4, SampleStart(), SampleStart() + 48 * 3600);
    benchmark::DoNotOptimize(list.eclipses.data());
  }
}
BENCHMARK(BM_EclipsesOf48Hours)->Unit(benchmark::kMillisecond);

}  // namespace
