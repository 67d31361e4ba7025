#include "batch/state_json.h"

#include <cstdio>

namespace morvik::batch {

using nlohmann::ordered_json;

namespace {

ordered_json Text(std::string_view bytes) {
  return Utf8FromLatin1(bytes);
}

template <typename PiecewiseText>
ordered_json PiecewiseUtf8(const PiecewiseText& log) {
  std::string utf8;
  utf8.reserve(log.Size());
  log.ForEachPiece([&utf8](std::string_view piece) { utf8 += Utf8FromLatin1(piece); });
  return utf8;
}

ordered_json Text(const TextLog& log) {
  return PiecewiseUtf8(log);
}
ordered_json Text(const TelemetryDump& dump) {
  return PiecewiseUtf8(dump);
}

template <typename Container>
ordered_json Texts(const Container& texts) {
  ordered_json array = ordered_json::array();
  for (const auto& text : texts) array.push_back(Text(text));
  return array;
}

std::string Colour(const Rgb& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  return text;
}

ordered_json Chart(const ChartModel& chart) {
  ordered_json rows = ordered_json::array();
  for (const auto& row : chart.rows) {
    if (row) {
      rows.push_back(*row);
    } else {
      rows.push_back(nullptr);
    }
  }
  return {{"Type", chart.type == ChartType::kBar ? "bar" : "line"},
          {"PenWidth", chart.penWidth},
          {"Legend", Text(chart.legend)},
          {"Rows", std::move(rows)},
          {"Labels", Texts(chart.labels)},
          {"LabelSpacing", chart.labelSpacing}};
}

// The map's present mark is the full block of the terminal font it is shown in.
std::string FragmentMapText(const std::string& map) {
  std::string utf8;
  for (const char c : map) {
    if (c == kPresentFragmentMark) {
      utf8 += "\u2588";
    } else {
      utf8 += Utf8FromLatin1(std::string_view(&c, 1));
    }
  }
  return utf8;
}

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return "error";
    case MessageIcon::kInformation:
      return "information";
    case MessageIcon::kNone:
      return "none";
  }
  return "none";
}

ordered_json Records(const RecordStore& records) {
  ordered_json array = ordered_json::array();
  for (std::int64_t n = 1; n <= records.RecordCount(); ++n) {
    const TelemetryRecord& record = records.Slot(n);
    array.push_back({{"Timestamp", Text(record.timestamp.View())}, {"Values", record.values}});
  }
  return array;
}

}  // namespace

std::string Utf8FromLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

ordered_json StateJson(const SessionState& state, const std::vector<ShownMessage>& messages) {
  const WindowModel& window = state.window;
  const ChannelRows& rows = window.channels;
  const FragmentIntake& fragments = state.fragments;
  ordered_json colours = ordered_json::array();
  for (const Rgb& colour : rows.valueBoxColours) colours.push_back(Colour(colour));
  ordered_json shown = ordered_json::array();
  for (const ShownMessage& message : messages) {
    shown.push_back({{"Title", Text(message.title)},
                     {"Text", Text(message.text)},
                     {"Icon", IconName(message.icon)}});
  }

  ordered_json json;
  json["RecordCount"] = state.records.RecordCount();
  json["Records"] = Records(state.records);
  json["LastHeading"] = state.decoder.LastHeading();
  json["CurrentTimestamp"] = Text(state.frame.currentTimestamp.View());
  json["FrameHexText"] = Text(state.frame.frameHexText);
  json["FrameLength"] = state.frame.frameLength;
  json["BeaconLog"] = Text(window.beaconLog);
  json["TelemetryDump"] = Text(window.telemetryDump);
  json["NameLabels"] = Texts(rows.nameLabels);
  json["UnitLabels"] = Texts(rows.unitLabels);
  json["ValueBoxes"] = Texts(rows.valueBoxes);
  json["ValueBoxColours"] = std::move(colours);
  json["ChannelOptions"] = rows.channelOptions;
  json["SelectedChannel"] = window.selectedChannel;
  json["ChannelChartCaption"] = Text(window.channelChartCaption);
  json["RecordTimeLabel"] = Text(window.recordTimeLabel);
  json["TimeSpanLabel"] = Text(window.timeSpanLabel);
  json["RecordCounter"] = Text(window.recordCounter);
  json["StatusLine"] = Text(window.statusLine);
  json["BadLinesLabel"] = Text(window.badLinesLabel);
  json["RecordSlider"] = {{"Position", window.recordSlider.Position()},
                          {"Maximum", window.recordSlider.Maximum()},
                          {"Enabled", window.recordSlider.Enabled()}};
  json["LoadProgress"] = {{"Visible", window.loadProgress.visible},
                          {"Maximum", window.loadProgress.maximum},
                          {"Value", window.loadProgress.value}};
  json["InputFileList"] = Texts(state.inputs.inputFileList);
  json["CurrentInputFile"] = Text(state.inputs.currentInputFile);
  json["FragmentStore"] = Texts(fragments.fragmentStore);
  json["FileCatalogue"] = Texts(fragments.fileCatalogue.Entries());
  json["ImageIdBox"] = Text(fragments.boxes.imageId);
  json["FragmentSizeBox"] = Text(fragments.boxes.fragmentSize);
  json["TotalSizeBox"] = Text(fragments.boxes.totalSize);
  json["Md5Box"] = Text(fragments.boxes.md5);
  json["FileNameBox"] = Text(fragments.boxes.fileName);
  const Reassembly& reassembly = state.reassembly;
  json["FileFragments"] = Texts(reassembly.fileFragments);
  ordered_json missing = ordered_json::array();
  for (const std::int64_t n : reassembly.missingFragments) missing.push_back(std::to_string(n));
  json["MissingFragments"] = std::move(missing);
  ordered_json filled = ordered_json::array();
  for (std::size_t i = 0; i < reassembly.filledFragments.Size(); ++i) {
    filled.push_back(Text(reassembly.filledFragments.Entry(i)));
  }
  json["FilledFragments"] = std::move(filled);
  json["SignalSamples"] = Texts(state.signalSamples.Entries());
  json["CurrentFileId"] = Text(reassembly.currentFileId);
  json["CurrentFileSize"] = reassembly.currentFileSize;
  json["FragmentCountStore"] = Text(reassembly.fragmentCountStore);
  json["FragmentMap"] = FragmentMapText(reassembly.fragmentMap);
  json["SegmentCountLabel"] = Text(reassembly.segmentCountLabel);
  json["SizeCheckLabel"] = Text(reassembly.sizeCheckLabel);
  json["ChannelBarBox"] = window.channelBarBox;
  json["CompletePassBox"] = window.completePassBox;
  json["SignalBarBox"] = window.signalBarBox;
  json["SignalOffset"] = window.signalOffset;
  json["ChannelChart"] = Chart(window.channelChart);
  json["SignalChart"] = Chart(window.signalChart);
  json["SnapshotFolder"] = Text(state.settings.snapshotFolder);
  json["SnapshotButtonVisible"] = state.settings.snapshotButtonVisible;
  json["Messages"] = std::move(shown);
  return json;
}

}  // namespace morvik::batch
