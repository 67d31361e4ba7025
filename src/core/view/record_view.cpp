#include "view/record_view.h"

#include "text/time_text.h"
#include "view/alarm_lines.h"
#include "view/channel_chart.h"
#include "view/orbit_channels.h"

namespace morvik {

namespace {

// Options of one display group form one radio group.
void SetOptionInGroup(int index, ChannelRows& rows) {
  for (int i = 0; i < kChannelCount; ++i) {
    if (kChannelTable[i].group == kChannelTable[index].group) rows.channelOptions[i] = false;
  }
  // Set after the loop, because the loop clears this option too: it belongs to its own group.
  rows.channelOptions[index] = true;
}

}  // namespace

void InitChannelLabels(ChannelRows& rows) {
  for (int i = 0; i < kChannelCount; ++i) {
    std::string name(kChannelTable[i].name);
    // A name longer than the width is kept whole, not cut.
    if (name.size() < kChannelNameWidth) name.append(kChannelNameWidth - name.size(), ' ');
    rows.nameLabels[i] = std::move(name);
    rows.unitLabels[i] = std::string(kChannelTable[i].unit);
  }
}

void ShowRecord(std::int64_t n, const RecordStore& records, const NumberFormat& format,
                ChannelRows& rows, RecordView& record) {
  if (n < 1) return;
  const TelemetryRecord shown = records.Record(n);
  for (int c = 0; c < kRecordValueCount; ++c) {
    const double v = shown.values[c];
    std::string& box = rows.valueBoxes[c];
    const ChannelShown shown = kChannelTable[c].shown;
    if (shown == ChannelShown::kFixed2) {
      box = format.Fixed2(v);
      continue;
    }
    const auto rounded = RoundHalfEven(v);
    if (!rounded) continue;
    box = IntegerText(*rounded);
    if (shown == ChannelShown::kUptime) {
      box += "  (" + FormatUptime(*rounded) + ")";
    } else if (shown == ChannelShown::kDate) {
      box += "  (" + UnixTimeToDate(static_cast<double>(*rounded)).value_or("") + ")";
    }
  }
  record.timeLabel = shown.timestamp.Text();
  record.timeLabelZone = TimeZoneNote(record.timeLabel);
  if (records.RecordCount() >= 1) {
    record.timeSpanLabel = TimeSpanText(records);
    record.timeSpanZone = TimeZoneNote(record.timeSpanLabel);
  }
}

std::string TimeSpanText(const RecordStore& records) {
  // From the first record with a time to the last one: records without a time (a KISS file
  // without stamps) neither begin nor end the span.
  std::int64_t first = 1;
  while (first <= records.RecordCount() && records.Timestamp(first).empty()) ++first;
  if (first > records.RecordCount()) return "time span: no times";
  std::int64_t last = records.RecordCount();
  while (records.Timestamp(last).empty()) --last;
  std::string text = "time span: ";
  text += records.Timestamp(first);
  text += " -> ";
  text += records.Timestamp(last);
  return text;
}

std::string HeardBelowHorizonText(double elevation) {
  const auto degrees = RoundHalfEven(elevation);
  return "heard at " + IntegerText(degrees.value_or(0)) + " deg: check the clock or the elements";
}

void ShowOrbitOfRecord(std::int64_t n, const OrbitTrack& track, const NumberFormat& format,
                       ChannelRows& rows, RecordView& record) {
  record.orbitFlag.clear();
  if (!track.Active()) return;
  const std::optional<TrackPoint> point = track.At(n);
  if (!point) {
    rows.valueBoxes[kIlluminationChannel].clear();
    return;
  }
  for (const int channel : {kAzimuthChannel, kElevationChannel, kIlluminationChannel})
    rows.valueBoxes[channel] = format.Fixed2(OrbitChannelValue(*point, channel));
  if (point->elevation < -kHeardBelowHorizon)
    record.orbitFlag = HeardBelowHorizonText(point->elevation);
}

void MarkRecordValues(std::int64_t n, const RecordStore& records, const LimitsTable& limits,
                      const NumberFormat& format, ChannelRows& rows) {
  if (n < 1 || records.RecordCount() == 0) return;
  const TelemetryRecord record = records.Record(n);
  for (int c = 0; c < kRecordValueCount; ++c) {
    const double v = record.values[c];
    if (kChannelTable[c].shown != ChannelShown::kFixed2 && !RoundHalfEven(v)) continue;
    const ChannelLimits& channel = limits[c];
    Rgb colour = kValueText;
    std::string tip;
    const LimitCrossing crossing = Classify(channel, v);
    if (crossing.level != LimitLevel::kGreen) {
      colour = crossing.level == LimitLevel::kRed ? kRedValueText : kAmberValueText;
      tip = BoundCrossedText(c, crossing.bound, *channel.Bound(crossing.bound), format);
    } else if (channel.changed && n > 1) {
      const double before = records.Value(n - 1, c);
      if (before != v) {
        colour = kAmberValueText;
        tip = ChangedText(c, before, format) + " in the record before";
      }
    }
    rows.valueTextColours[c] = colour;
    rows.valueTips[c] = std::move(tip);
  }
}

std::string RecordCounterText(std::int64_t position, std::int64_t recordCount) {
  std::string text = "#";
  AppendInteger(text, position);
  text += " / ";
  AppendInteger(text, recordCount);
  return text;
}

void RecordSliderChanged(const RecordStore& records, const NumberFormat& format, ChannelRows& rows,
                         RecordView& record) {
  if (records.RecordCount() == 0) {
    // No record to show: the view as it is before any load, not the zeros of a record that does
    // not exist.
    record.counter.clear();
    record.timeLabel.clear();
    record.timeSpanLabel.clear();
    record.timeLabelZone.clear();
    record.timeSpanZone.clear();
    for (int c = 0; c < kRecordValueCount; ++c) {
      rows.valueBoxes[c].clear();
      rows.valueTextColours[c] = kValueText;
      rows.valueTips[c].clear();
    }
    return;
  }
  const std::int64_t position = record.slider.Position();
  record.counter = RecordCounterText(position, records.RecordCount());
  ShowRecord(position, records, format, rows, record);
}

void SelectChannel(int index, const RecordStore& records, ChannelRows& rows,
                   ChannelChartView& chart, const OrbitTrack* orbit) {
  rows.selectedChannel = index;
  chart.caption = rows.nameLabels[index];
  if (!rows.unitLabels[index].empty()) {
    chart.caption += " (" + rows.unitLabels[index] + ")";
  }
  for (int i = 0; i < kRecordValueCount; ++i) {
    if (i == index) continue;
    rows.valueBoxColours[i] = kOtherValueBox;
    rows.channelOptions[i] = false;
  }
  // The orbit's illumination is a value like the others: its box is white unless chosen. Its
  // option is still cleared only by its own group.
  if (ActiveTrack(orbit) != nullptr && index != kIlluminationChannel)
    rows.valueBoxColours[kIlluminationChannel] = kOtherValueBox;
  if (!ChannelCharted(index, orbit)) {
    // Channel 44 has no values: no highlight, and an empty chart under its caption.
    ClearChart(chart.chart);
    return;
  }
  rows.valueBoxColours[index] = kChosenValueBox;
  DrawChannelChart(index, records, chart.barBox, chart.chart, orbit);
}

void ClickChannelOption(int index, const RecordStore& records, ChannelRows& rows,
                        ChannelChartView& chart, const OrbitTrack* orbit) {
  SetOptionInGroup(index, rows);
  SelectChannel(index, records, rows, chart, orbit);
}

bool SetChannelOption(int index, const RecordStore& records, ChannelRows& rows,
                      ChannelChartView& chart, const OrbitTrack* orbit) {
  if (rows.channelOptions[index]) return false;
  ClickChannelOption(index, records, rows, chart, orbit);
  return true;
}

}  // namespace morvik
