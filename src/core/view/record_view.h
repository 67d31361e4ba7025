// The record view: the 45 channel rows, the record slider and its counter, the time labels and
// the choice of the charted channel.
#pragma once

#include <cstdint>

#include "decoding/record_store.h"
#include "limits/channel_limits.h"
#include "orbit/orbit_track.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

// The magnetometer's x axis (channel 22) is charted after every load.
inline constexpr int kDefaultChartChannel = kMagnetometerXChannel;

// Writes every channel's name (padded to 19 characters) and unit into its labels.
void InitChannelLabels(ChannelRows& rows);

// Fills ValueBoxes 0 to 43 from record n and sets the record's time and the time span of all
// records. A value that cannot be shown leaves its box as it was.
void ShowRecord(std::int64_t n, const RecordStore& records, const NumberFormat& format,
                ChannelRows& rows, RecordView& record);

// A record timed while the satellite was more than this many degrees below the station's horizon
// cannot have been heard: its time or the elements are wrong.
inline constexpr double kHeardBelowHorizon = 5;

// "heard at -12 deg: check the clock or the elements"
std::string HeardBelowHorizonText(double elevation);

// ValueBoxes 42 to 44 from the orbit track at record n, after ShowRecord (orbit_channels.h): the
// orbit's values, or for a record without them the record's 0.00 and an empty illumination; and
// the record's flag when it cannot have been heard. Without an active track only the flag is
// cleared.
void ShowOrbitOfRecord(std::int64_t n, const OrbitTrack& track, const NumberFormat& format,
                       ChannelRows& rows, RecordView& record);

// Colours the values of record n that ShowRecord wrote by the channels' limits: amber beyond a
// yellow bound or changed since the record before, red beyond a red bound, with a tooltip that
// says which. A ValueBox that kept its text keeps its marks too.
void MarkRecordValues(std::int64_t n, const RecordStore& records, const LimitsTable& limits,
                      const NumberFormat& format, ChannelRows& rows);

// "#3 / 25": the slider position and RecordCount.
std::string RecordCounterText(std::int64_t position, std::int64_t recordCount);

// "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:30:58", from the first record with a time to
// the last; "time span: no times" when no record has one.
std::string TimeSpanText(const RecordStore& records);

// The slider moved (or a load ended): counter "#position / RecordCount", then ShowRecord; with no
// records the counter, the values and the times are empty, as before any load.
void RecordSliderChanged(const RecordStore& records, const NumberFormat& format, ChannelRows& rows,
                         RecordView& record);

// Chooses the charted channel: caption, highlight, options of the other channels, chart. While
// the orbit track is active, channel 44 is charted and highlighted as the others are.
void SelectChannel(int index, const RecordStore& records, ChannelRows& rows,
                   ChannelChartView& chart, const OrbitTrack* orbit = nullptr);

// The user clicks ChannelOption index: it is set (clearing its group) and SelectChannel runs.
void ClickChannelOption(int index, const RecordStore& records, ChannelRows& rows,
                        ChannelChartView& chart, const OrbitTrack* orbit = nullptr);

// ChannelOption index is set from code; as with a click, SelectChannel runs only when the option
// was not set before. True when it ran.
bool SetChannelOption(int index, const RecordStore& records, ChannelRows& rows,
                      ChannelChartView& chart, const OrbitTrack* orbit = nullptr);

}  // namespace morvik
