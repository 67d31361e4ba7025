#include "view/orbit_channels.h"

namespace morvik {

double OrbitChannelValue(const TrackPoint& point, int channel) {
  if (channel == kAzimuthChannel) return point.azimuth;
  if (channel == kElevationChannel) return point.elevation;
  return point.illumination;
}

std::optional<double> ShownChannelValue(const RecordStore& records, const OrbitTrack* track,
                                        std::int64_t n, int channel) {
  if (IsOrbitChannel(channel) && ActiveTrack(track) != nullptr) {
    if (const std::optional<TrackPoint> point = track->At(n))
      return OrbitChannelValue(*point, channel);
  }
  if (channel >= kRecordValueCount) return std::nullopt;
  return records.Value(n, channel);
}

std::vector<ChartShade> EclipseShades(const OrbitTrack& track) {
  std::vector<ChartShade> shades;
  shades.reserve(track.Eclipses().size());
  for (const Eclipse& eclipse : track.Eclipses()) shades.push_back({eclipse.entry, eclipse.exit});
  return shades;
}

void AppendEclipseRows(const OrbitTrack& track, std::int64_t from, std::int64_t to,
                       std::vector<ChartRowSpan>& spans) {
  for (std::int64_t row = from; row <= to; ++row) {
    const std::optional<TrackPoint> point = track.At(row);
    if (!point || !(point->illumination < 100)) continue;
    if (!spans.empty() && spans.back().last == row - 1)
      spans.back().last = row;
    else
      spans.push_back({row, row});
  }
}

}  // namespace morvik
