// Any bytes as a TLE file: refused at a line of the text with a reason, or element sets whose
// values lie in their ranges. Each propagates or says why not, its orbit values at a few times
// are numbers in their ranges, and its passes and eclipses of six hours come in time order.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "orbit/eclipses.h"
#include "orbit/orbit_values.h"
#include "orbit/passes.h"
#include "orbit/tle.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool Within(double value, double lowest, double highest) {
  return value >= lowest && value <= highest;
}

void CheckOrbit(const morvik::TwoLineElements& elements) {
  using namespace morvik;
  const auto made = Sgp4::Make(elements);
  if (const auto* why = std::get_if<std::string>(&made)) {
    Require(!why->empty());
    return;
  }
  const Sgp4& sgp4 = std::get<Sgp4>(made);
  const GroundStation station{49.73145, -8.95564, 312};
  const OrbitAtStation orbit(sgp4, station);
  for (const double after : {0.0, 2000.0, -86400.0, 1e7}) {
    const auto values = orbit.At(sgp4.Epoch() + after);
    if (!std::holds_alternative<OrbitValues>(values)) continue;
    const OrbitValues& v = std::get<OrbitValues>(values);
    Require(Within(v.latitude, -90, 90) && Within(v.longitude, -180, 180) &&
            std::isfinite(v.height) && Within(v.illumination, 0, 100));
    Require(v.look && Within(v.look->azimuth, 0, 360) && v.look->azimuth < 360 &&
            Within(v.look->elevation, -90, 90) && std::isfinite(v.look->range) &&
            std::isfinite(v.look->rangeRate));
  }
  const double from = sgp4.Epoch();
  const double to = from + 6 * 3600;
  double last = -INFINITY;
  for (const Pass& pass : FindPasses(sgp4, StationHorizon(station), from, to).passes) {
    Require(pass.rise >= last && pass.rise <= pass.highest && pass.highest <= pass.set);
    Require(pass.set >= from && pass.rise <= to && Within(pass.highestElevation, -90, 90));
    last = pass.set;
  }
  last = -INFINITY;
  for (const Eclipse& eclipse : FindEclipses(sgp4, from, to).eclipses) {
    Require(eclipse.entry >= last && eclipse.entry <= eclipse.exit);
    Require(eclipse.exit >= from && eclipse.entry <= to);
    last = eclipse.exit;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseTle(text);
  if (const auto* problem = std::get_if<TleProblem>(&parsed)) {
    Require(problem->line >= 0 && static_cast<std::size_t>(problem->line) <= size + 1);
    Require(!problem->why.empty());
    return 0;
  }
  const auto& entries = std::get<std::vector<TwoLineElements>>(parsed);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TwoLineElements& e = entries[i];
    Require(Within(e.inclination, 0, 180) && Within(e.rightAscension, 0, 360) &&
            Within(e.argumentOfPerigee, 0, 360) && Within(e.meanAnomaly, 0, 360));
    Require(Within(e.eccentricity, 0, 1) && e.eccentricity < 1 && e.meanMotion > 0);
    Require(Within(e.epochYear, 1957, 2056) && Within(e.epochDay, 1, 367) &&
            std::isfinite(e.epoch) && e.catalogueNumber >= 0 && e.catalogueNumber <= 339999);
    if (i < 3) CheckOrbit(e);
  }
  const auto any = ChooseElements(entries, std::nullopt);
  Require(!entries.empty() || std::holds_alternative<std::string>(any));
  if (!entries.empty())
    Require(std::holds_alternative<TwoLineElements>(
        ChooseElements(entries, entries[0].catalogueNumber)));
  return 0;
}
