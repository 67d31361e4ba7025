#include "text/maidenhead.h"

#include <algorithm>
#include <cmath>

namespace morvik {

namespace {

// The grid's finest unit here is the subsquare: 1/12 degree of longitude, 1/24 of latitude.
constexpr int kSubsquaresPerDegreeLongitude = 12;
constexpr int kSubsquaresPerDegreeLatitude = 24;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The index of a character in [first, first + count), in any case; -1 when it is not there.
int IndexOf(char c, char first, int count) {
  const int index = Upper(c) - first;
  return index >= 0 && index < count ? index : -1;
}

}  // namespace

std::variant<GridPosition, std::string> LocatorCentre(std::string_view locator) {
  const std::string refused = "\"" + std::string(locator) +
                              "\" is not a Maidenhead locator (such as JN49, JN49ar or JN49ar37)";
  if (locator.size() != 4 && locator.size() != 6 && locator.size() != 8) return refused;
  // Each pair: its letters or digits, and the size of one step in degrees of longitude; latitude
  // steps are half as large.
  struct Pair {
    char first;
    int count;
    double longitudeStep;
  };
  constexpr Pair kPairs[] = {
      {'A', 18, 20.0}, {'0', 10, 2.0}, {'A', 24, 2.0 / 24}, {'0', 10, 2.0 / 240}};
  double longitude = -180;
  double latitude = -90;
  double step = 0;
  for (std::size_t i = 0; i < locator.size() / 2; ++i) {
    const Pair& pair = kPairs[i];
    const int x = IndexOf(locator[2 * i], pair.first, pair.count);
    const int y = IndexOf(locator[2 * i + 1], pair.first, pair.count);
    if (x < 0 || y < 0) return refused;
    step = pair.longitudeStep;
    longitude += x * step;
    latitude += y * step / 2;
  }
  return GridPosition{latitude + step / 4, longitude + step / 2};
}

std::string LocatorOf(double latitude, double longitude) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return {};
  const auto index = [](double degrees, int perDegree, int count) {
    return static_cast<int>(std::clamp(std::floor(degrees * perDegree), 0.0, count - 1.0));
  };
  const int x =
      index(longitude + 180, kSubsquaresPerDegreeLongitude, 360 * kSubsquaresPerDegreeLongitude);
  const int y =
      index(latitude + 90, kSubsquaresPerDegreeLatitude, 180 * kSubsquaresPerDegreeLatitude);
  // A field is 240 subsquares each way, a square 24.
  std::string locator;
  locator += static_cast<char>('A' + x / 240);
  locator += static_cast<char>('A' + y / 240);
  locator += static_cast<char>('0' + x % 240 / 24);
  locator += static_cast<char>('0' + y % 240 / 24);
  locator += static_cast<char>('a' + x % 24);
  locator += static_cast<char>('a' + y % 24);
  return locator;
}

}  // namespace morvik
