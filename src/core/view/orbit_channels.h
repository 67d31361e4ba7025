// Channels 42 to 44, the satellite at the station, as the window, the charts, the exports and the
// window state show them: while the orbit track is active (elements and the station's position
// set), the azimuth, elevation and illumination at the record's time; otherwise, and for a record
// without a time, the record's own values (0) and no illumination.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "decoding/channel_table.h"
#include "decoding/record_store.h"
#include "orbit/orbit_track.h"
#include "view/chart_model.h"

namespace morvik {

inline constexpr bool IsOrbitChannel(int channel) {
  return channel >= kAzimuthChannel && channel <= kIlluminationChannel;
}

// The track with values, or none (a track that is not active, or none at all).
inline const OrbitTrack* ActiveTrack(const OrbitTrack* track) {
  return track != nullptr && track->Active() ? track : nullptr;
}

// The orbit's value of channel 42, 43 or 44 at a point.
double OrbitChannelValue(const TrackPoint& point, int channel);

// The value of channel c (0 to 44) in record n; none for channel 44 where the orbit gives none.
std::optional<double> ShownChannelValue(const RecordStore& records, const OrbitTrack* track,
                                        std::int64_t n, int channel);

// The eclipses of the track as the charts shade them.
std::vector<ChartShade> EclipseShades(const OrbitTrack& track);

// Adds the rows from (from 1) to to whose records were in the Earth's shadow (the illumination
// below 100 %) to spans, a row next to the last span joining it.
void AppendEclipseRows(const OrbitTrack& track, std::int64_t from, std::int64_t to,
                       std::vector<ChartRowSpan>& spans);

}  // namespace morvik
