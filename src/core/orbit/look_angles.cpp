#include "orbit/look_angles.h"

#include <cmath>

namespace morvik {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;

}  // namespace

std::optional<GroundStation> GroundStationOf(const Station& station) {
  if (!station.latitude || !station.longitude) return std::nullopt;
  return GroundStation{*station.latitude, *station.longitude, station.altitude.value_or(0)};
}

StationHorizon::StationHorizon(const GroundStation& station)
    : station_(station),
      position_(
          EarthFixedOf(Geodetic{station.latitude, station.longitude, station.altitude / 1000})) {
  const double lat = station.latitude * kRadiansPerDegree;
  const double lon = station.longitude * kRadiansPerDegree;
  const double sinLat = std::sin(lat);
  const double cosLat = std::cos(lat);
  const double sinLon = std::sin(lon);
  const double cosLon = std::cos(lon);
  east_ = {-sinLon, cosLon, 0};
  north_ = {-sinLat * cosLon, -sinLat * sinLon, cosLat};
  up_ = {cosLat * cosLon, cosLat * sinLon, sinLat};
}

LookAngles StationHorizon::Look(const EarthFixedState& satellite) const {
  const Vector3 line = satellite.position - position_;
  const double east = Dot(line, east_);
  const double north = Dot(line, north_);
  const double up = Dot(line, up_);
  LookAngles look;
  look.range = Length(line);
  look.azimuth = std::atan2(east, north) / kRadiansPerDegree;
  if (look.azimuth < 0) look.azimuth += 360;
  if (look.azimuth >= 360) look.azimuth = 0;  // a tiny negative angle rounded up
  look.elevation = std::atan2(up, std::sqrt(east * east + north * north)) / kRadiansPerDegree;
  look.rangeRate = look.range > 0 ? Dot(line, satellite.velocity) / look.range : 0;
  return look;
}

}  // namespace morvik
