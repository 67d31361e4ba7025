// The orbit at the times of a year of records (a million): the satellite's geodetic position,
// its azimuth, elevation, range and range rate from the station and its illumination; and the
// passes and eclipses of the coming 48 hours. Then the same year through the session: the orbit's
// values of every record and their eclipses as a load computes them, a live batch of ten records
// on top of the year, and the station moved in the window with everything it shows again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/orbit_commands.h"
#include "app/session.h"
#include "app/session_inspection.h"
#include "app/session_state.h"
#include "bench_recordings.h"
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
  const StationHorizon station(GroundStation{49.73145, -8.95564, 0});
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

// A year of telemetry every 31.5 s (a frame of the satellite after each timestamp frame, as a
// capture keeps them) loaded into a session with the example station and the sample elements.
class YearInSession {
 public:
  YearInSession() {
    testing::KissRecording capture;
    const double first = SampleStart() - 182 * 86400.0;
    for (std::int64_t i = 0; i < kYear; ++i) {
      const auto time = static_cast<std::int64_t>(first + 31.5 * static_cast<double>(i));
      capture.Timestamp(UnixTimeToDate(static_cast<double>(time)).value_or(""))
          .Frame(testing::TelemetryFrame().Raw(1, time).Raw(9, 8000 + i % 300).Ax25());
    }
    const std::string recording = home_.File("year.kss");
    capture.WriteTo(recording);
    testing::WriteFile(home_.File("tle.txt"),
                       "MORVIK-1\r\n"
                       "1 99999U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  9998\r\n"
                       "2 99999  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 30940\r\n");
    session_ = std::make_unique<Session>(seams_.seams, ProgramPaths{home_.Path()}, '.');
    session_->StartUp();
    session_->SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
    session_->LoadKissFiles({recording});
  }
  Session& Get() { return *session_; }
  SessionState& State() { return AdjustState(*session_); }

 private:
  testing::TempDir home_;
  bench::QuietSeams seams_;
  std::unique_ptr<Session> session_;
};

YearInSession& Year() {
  static YearInSession year;
  return year;
}

// What a load computes of the orbit: every record's values and the eclipses about them.
void BM_OrbitOfAYearOfRecordsInTheSession(benchmark::State& state) {
  SessionState& session = Year().State();
  for (auto _ : state) {
    ClearOrbitTrack(session);
    UpdateOrbitTrack(session);
    benchmark::DoNotOptimize(session.orbitTrack.Eclipses().data());
  }
  state.SetItemsProcessed(state.iterations() * session.orbitTrack.RecordsTaken());
  state.counters["eclipses"] = static_cast<double>(session.orbitTrack.Eclipses().size());
}
BENCHMARK(BM_OrbitOfAYearOfRecordsInTheSession)->Unit(benchmark::kMillisecond);

// A live batch of ten records after the year: what following a link costs per batch.
void BM_OrbitOfALiveBatchAfterAYear(benchmark::State& state) {
  SessionState& session = Year().State();
  UpdateOrbitTrack(session);
  const std::int64_t year = session.orbitTrack.RecordsTaken();
  for (auto _ : state) {
    state.PauseTiming();
    ClearOrbitTrack(session);
    session.orbitTrack.Take(year - 10, [&](std::int64_t n) -> std::optional<double> {
      return static_cast<double>(*DateToUnixTime(session.decoder.Records().Timestamp(n)));
    });
    state.ResumeTiming();
    UpdateOrbitTrack(session);
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_OrbitOfALiveBatchAfterAYear)->Unit(benchmark::kMicrosecond)->Iterations(5);

// The station moved with a year loaded: the values again, the record shown and its chart.
void BM_StationMovedWithAYearLoaded(benchmark::State& state) {
  Session& session = Year().Get();
  static bool north = false;  // across repetitions too: every move is a move
  for (auto _ : state) {
    north = !north;
    session.SetStationPosition("QX0TST", north ? 49.8 : 49.73145, -8.95564, std::nullopt);
  }
}
BENCHMARK(BM_StationMovedWithAYearLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
