#include "batch/state_json.h"

#include <array>
#include <cstdio>
#include <optional>

#include "batch/json_writer.h"
#include "text/hex_text.h"

namespace morvik::batch {

namespace {

template <typename Container>
void Texts(JsonWriter& json, const Container& texts) {
  json.BeginArray();
  for (const auto& text : texts) json.Text(text);
  json.EndArray();
}

template <typename PiecewiseText>
void LongText(JsonWriter& json, const PiecewiseText& text) {
  json.BeginText();
  text.ForEachPiece([&json](std::string_view piece) { json.TextPiece(piece); });
  json.EndText();
}

std::string Colour(const Rgb& rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  return text;
}

void Chart(JsonWriter& json, const ChartModel& chart) {
  json.BeginObject();
  json.Key("Type");
  json.Text(chart.type == ChartType::kBar ? "bar" : "line");
  json.Key("PenWidth");
  json.Integer(chart.penWidth);
  json.Key("Legend");
  json.Text(chart.legend);
  json.Key("Rows");
  json.BeginArray();
  for (const auto& row : chart.rows) {
    if (row) {
      json.Number(*row);
    } else {
      json.Null();
    }
  }
  json.EndArray();
  json.Key("Labels");
  Texts(json, chart.labels);
  json.Key("LabelSpacing");
  json.Integer(chart.labelSpacing);
  json.EndObject();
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

void Records(JsonWriter& json, const RecordStore& records) {
  json.BeginArray();
  for (std::int64_t n = 1; n <= records.RecordCount(); ++n) {
    const TelemetryRecord record = records.Record(n);
    json.BeginObject();
    json.Key("Timestamp");
    json.Text(record.timestamp.View());
    json.Key("Values");
    json.BeginArray();
    for (const double value : record.values) json.Number(value);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

// The map's present mark is the full block of the terminal font it is shown in.
void FragmentMap(JsonWriter& json, const std::string& map) {
  std::string utf8;
  for (const char c : map) {
    if (c == kPresentFragmentMark) {
      utf8 += "\u2588";
    } else {
      utf8 += Utf8FromLatin1(std::string_view(&c, 1));
    }
  }
  json.Utf8Text(utf8);
}

std::string_view LinkStatusWord(LinkPhase phase) {
  switch (phase) {
    case LinkPhase::kConnected:
      return "connected";
    case LinkPhase::kConnecting:
      return "connecting";
    case LinkPhase::kRetrying:
      return "retrying";
    case LinkPhase::kDisconnected:
      break;
  }
  return "disconnected";
}

void Preview(JsonWriter& json, const PreviewView& preview) {
  json.BeginObject();
  json.Key("FileId");
  json.Text(preview.fileId);
  json.Key("Kind");
  json.Text(PreviewKindText(preview.kind));
  json.Key("Format");
  json.Text(preview.format);
  json.Key("BytesPresent");
  json.Integer(preview.bytesPresent);
  json.Key("BytesMissing");
  json.Integer(preview.bytesMissing);
  json.Key("Complete");
  json.Bool(preview.complete);
  json.EndObject();
}

void OptionalNumber(JsonWriter& json, const std::optional<double>& value) {
  if (value)
    json.Number(*value);
  else
    json.Null();
}

void Limits(JsonWriter& json, const LimitsTable& limits) {
  constexpr std::array<const char*, kLimitBoundCount> kBoundKeys = {"RedLow", "YellowLow",
                                                                    "YellowHigh", "RedHigh"};
  json.BeginArray();
  for (int c = 0; c < kChannelCount; ++c) {
    json.BeginObject();
    json.Key("Channel");
    json.Integer(c);
    for (int b = 0; b < kLimitBoundCount; ++b) {
      json.Key(kBoundKeys[b]);
      OptionalNumber(json, limits[c].bounds[b]);
    }
    json.Key("Changed");
    json.Bool(limits[c].changed);
    json.EndObject();
  }
  json.EndArray();
}

void Alarms(JsonWriter& json, const std::vector<Alarm>& alarms) {
  json.BeginArray();
  for (const Alarm& alarm : alarms) {
    json.BeginObject();
    json.Key("Channel");
    json.Integer(alarm.channel);
    json.Key("Level");
    json.Text(AlarmLevelText(alarm.level));
    json.Key("First");
    json.Integer(alarm.first);
    json.Key("Last");
    json.Integer(alarm.last);
    json.Key("FirstTime");
    json.Text(alarm.firstTime.View());
    json.Key("LastTime");
    json.Text(alarm.lastTime.View());
    json.Key("Worst");
    json.Number(alarm.worst);
    json.EndObject();
  }
  json.EndArray();
}

void Link(JsonWriter& json, const LinkView& link) {
  json.BeginObject();
  json.Key("Url");
  json.Text(link.url);
  json.Key("Status");
  json.Text(LinkStatusWord(link.phase));
  json.Key("FramesTaken");
  json.Integer(link.framesTaken);
  json.Key("Reconnects");
  json.Integer(link.reconnects);
  json.Key("CaptureFile");
  json.Text(link.captureFile);
  json.EndObject();
}

void Messages(JsonWriter& json, const std::vector<ShownMessage>& messages) {
  json.BeginArray();
  for (const ShownMessage& message : messages) {
    json.BeginObject();
    json.Key("Title");
    json.Text(message.title);
    json.Key("Text");
    json.Text(message.text);
    json.Key("Icon");
    json.Text(IconName(message.icon));
    json.EndObject();
  }
  json.EndArray();
}

void ChannelRowsState(JsonWriter& json, const ChannelRows& rows) {
  json.Key("NameLabels");
  Texts(json, rows.nameLabels);
  json.Key("UnitLabels");
  Texts(json, rows.unitLabels);
  json.Key("ValueBoxes");
  Texts(json, rows.valueBoxes);
  json.Key("ValueBoxColours");
  json.BeginArray();
  for (const Rgb& colour : rows.valueBoxColours) json.Text(Colour(colour));
  json.EndArray();
  json.Key("ChannelOptions");
  json.BeginArray();
  for (const bool set : rows.channelOptions) json.Bool(set);
  json.EndArray();
}

void ReassemblyState(JsonWriter& json, const Reassembly& reassembly) {
  json.Key("FileFragments");
  json.BeginArray();
  for (const FileFragment& fragment : reassembly.FileFragments()) {
    json.Text(FileFragmentText(fragment));
  }
  json.EndArray();
  json.Key("MissingFragments");
  json.BeginArray();
  for (std::size_t i = 0; i < reassembly.Missing().Size(); ++i) {
    json.Text(reassembly.Missing().EntryText(i));
  }
  json.EndArray();
  json.Key("FilledFragments");
  json.BeginArray();
  for (std::size_t i = 0; i < reassembly.Filled().Size(); ++i) {
    json.Text(reassembly.Filled().EntryText(i));
  }
  json.EndArray();
}

void FragmentStoreState(JsonWriter& json, const FragmentStore& store) {
  json.BeginArray();
  std::string hex;
  for (std::size_t i = 0; i < store.Size(); ++i) {
    hex.clear();
    AppendHexBytes(hex, store.Frame(i));
    json.Text(hex);
  }
  json.EndArray();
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

void WriteStateJson(const SessionState& state, const std::vector<ShownMessage>& messages,
                    std::ostream& out) {
  const WindowModel& window = state.presenter.Window();
  const FrameDecoder& decoder = state.decoder;
  const FrameState& frame = decoder.Frame();
  const FragmentIntake& fragments = state.fragments;
  const Reassembly& reassembly = state.reassembly;
  const DownloadsView& downloads = window.downloads;
  JsonWriter json(out);
  json.BeginObject();
  json.Key("RecordCount");
  json.Integer(decoder.Records().RecordCount());
  json.Key("Records");
  Records(json, decoder.Records());
  json.Key("LastHeading");
  json.Number(decoder.LastHeading());
  json.Key("CurrentTimestamp");
  json.Text(frame.CurrentTimestamp().View());
  json.Key("FrameHexText");
  json.Text(frame.HexText());
  json.Key("FrameLength");
  json.Integer(frame.Length());
  json.Key("BeaconLog");
  LongText(json, decoder.BeaconLog());
  json.Key("TelemetryDump");
  LongText(json, decoder.Dump());
  ChannelRowsState(json, window.channels);
  json.Key("SelectedChannel");
  json.Integer(window.selectedChannel);
  for (const auto& [key, text] : {std::pair<const char*, const std::string&>{
                                      "ChannelChartCaption", window.channelChartCaption},
                                  {"RecordTimeLabel", window.recordTimeLabel},
                                  {"TimeSpanLabel", window.timeSpanLabel},
                                  {"RecordCounter", window.recordCounter},
                                  {"StatusLine", window.statusLine},
                                  {"BadLinesLabel", window.badLinesLabel}}) {
    json.Key(key);
    json.Text(text);
  }
  json.Key("RecordSlider");
  json.BeginObject();
  json.Key("Position");
  json.Integer(window.recordSlider.Position());
  json.Key("Maximum");
  json.Integer(window.recordSlider.Maximum());
  json.Key("Enabled");
  json.Bool(window.recordSlider.Enabled());
  json.EndObject();
  json.Key("LoadProgress");
  json.BeginObject();
  json.Key("Visible");
  json.Bool(window.loadProgress.visible);
  json.Key("Maximum");
  json.Integer(window.loadProgress.maximum);
  json.Key("Value");
  json.Integer(window.loadProgress.value);
  json.EndObject();
  json.Key("InputFileList");
  Texts(json, state.inputs.inputFileList);
  json.Key("CurrentInputFile");
  json.Text(state.inputs.currentInputFile);
  json.Key("FragmentStore");
  FragmentStoreState(json, fragments.Store());
  json.Key("FileCatalogue");
  json.BeginArray();
  for (const CatalogueEntry& entry : fragments.Catalogue().Entries()) {
    json.Text(CatalogueLine(entry));
  }
  json.EndArray();
  ReassemblyState(json, reassembly);
  json.Key("SignalSamples");
  Texts(json, state.signalSamples.Entries());
  for (const auto& [key, text] :
       {std::pair<const char*, const std::string&>{"ImageIdBox", downloads.imageIdBox},
        {"FragmentSizeBox", downloads.fragmentSizeBox},
        {"TotalSizeBox", downloads.totalSizeBox},
        {"Md5Box", downloads.md5Box},
        {"FileNameBox", downloads.fileNameBox},
        {"CurrentFileId", downloads.currentFileId},
        {"FragmentCountStore", downloads.fragmentCountStore}}) {
    json.Key(key);
    json.Text(text);
  }
  json.Key("FragmentMap");
  FragmentMap(json, downloads.fragmentMap);
  json.Key("SegmentCountLabel");
  json.Text(downloads.segmentCountLabel);
  json.Key("SizeCheckLabel");
  json.Text(downloads.sizeCheckLabel);
  json.Key("CurrentFileSize");
  json.Integer(reassembly.CurrentFileSize());
  json.Key("Preview");
  Preview(json, downloads.preview);
  for (const auto& [key, ticked] :
       {std::pair<const char*, bool>{"ChannelBarBox", window.channelBarBox},
        {"CompletePassBox", window.completePassBox},
        {"SignalBarBox", window.signalBarBox}}) {
    json.Key(key);
    json.Bool(ticked);
  }
  json.Key("SignalOffset");
  json.Integer(window.signalOffset);
  json.Key("ChannelChart");
  Chart(json, window.channelChart);
  json.Key("SignalChart");
  Chart(json, window.signalChart);
  json.Key("SnapshotFolder");
  json.Text(state.settings.snapshotFolder);
  json.Key("SnapshotButtonVisible");
  json.Bool(state.settings.snapshotButtonVisible);
  json.Key("Messages");
  Messages(json, messages);
  json.Key("Link");
  Link(json, window.link);
  json.Key("Limits");
  Limits(json, state.limits);
  json.Key("Alarms");
  Alarms(json, state.alarms.Alarms());
  json.EndObject();
  out << '\n';
}

}  // namespace morvik::batch
