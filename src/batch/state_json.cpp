#include "batch/state_json.h"

#include <array>
#include <cstdio>
#include <optional>

#include "batch/json_writer.h"
#include "text/hex_text.h"
#include "view/presenter.h"

namespace morvik::batch {

namespace {

template <typename Container>
void Texts(JsonWriter& json, const Container& texts) {
  json.BeginArray();
  for (const auto& text : texts) json.Text(text);
  json.EndArray();
}

// Pieces are written as they are visited, between one pair of quotes, so the text need not be
// joined in memory; no other value may be written in between.
void LongText(JsonWriter& json, const TextSource& text) {
  json.BeginText();
  text.VisitPieces([&json](std::string_view piece) { json.TextPiece(piece); });
  json.EndText();
}

// The entries of a list of the stores, i from 0 to size - 1, as texts.
template <typename Entry>
void Entries(JsonWriter& json, std::int64_t size, Entry entry) {
  json.BeginArray();
  for (std::int64_t i = 0; i < size; ++i) json.Text(entry(i));
  json.EndArray();
}

// Two upper-case hex digits per part: 255, 128, 0 gives "#FF8000", seven characters and the end
// mark in a buffer of 16.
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
    // A row without a value is written as null and not left out, so that the later rows keep their
    // index.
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
    case MessageIcon::kWarning:
      return "warning";
    case MessageIcon::kNone:
      return "none";
  }
  return "none";
}

// The receptions of a record from the archive, the earliest first.
void HeardBy(JsonWriter& json, const std::vector<RecordHearing>& heardBy) {
  json.Key("HeardBy");
  json.BeginArray();
  for (const RecordHearing& hearing : heardBy) {
    json.BeginObject();
    json.Key("Station");
    json.Text(hearing.station);
    json.Key("Time");
    json.Text(hearing.time);
    json.Key("Source");
    json.Text(hearing.source);
    json.EndObject();
  }
  json.EndArray();
}

// Records with the orbit's values where it gives them: azimuth and elevation in their slots, the
// illumination as a 45th value (null for a record without a time).
void Records(JsonWriter& json, const StoresView& stores) {
  const bool orbit = stores.OrbitComputed();
  json.BeginArray();
  for (std::int64_t n = 1; n <= stores.RecordCount(); ++n) {
    TelemetryRecord record = stores.Record(n);
    const std::optional<TrackPoint> point = orbit ? stores.OrbitAt(n) : std::nullopt;
    if (point) {
      record.values[kAzimuthChannel] = point->azimuth;
      record.values[kElevationChannel] = point->elevation;
    }
    json.BeginObject();
    json.Key("Timestamp");
    json.Text(record.timestamp.View());
    json.Key("Values");
    json.BeginArray();
    for (const double value : record.values) json.Number(value);
    if (point) {
      json.Number(point->illumination);
    } else if (orbit) {
      json.Null();
    }
    json.EndArray();
    if (const auto heardBy = stores.HeardBy(n)) HeardBy(json, *heardBy);
    json.EndObject();
  }
  json.EndArray();
}

void Orbit(JsonWriter& json, const WindowModel& window) {
  const OrbitView& orbit = window.orbit;
  json.BeginObject();
  json.Key("Epoch");
  json.Text(orbit.epoch);
  json.Key("CatalogueNumber");
  json.Integer(orbit.catalogueNumber);
  json.Key("AgeDays");
  json.Number(orbit.ageDays);
  json.Key("Satellite");
  json.Text(orbit.satellite);
  json.Key("Summary");
  json.Text(orbit.summary);
  json.Key("AgeWarning");
  json.Text(orbit.ageWarning);
  json.Key("RecordFlag");
  json.Text(window.record.orbitFlag);
  // The eclipses the channel chart shades.
  json.Key("Eclipses");
  json.BeginArray();
  for (const ChartShade& eclipse : window.channelChart.chart.eclipses) {
    json.BeginObject();
    json.Key("Entry");
    json.Text(IsoDateTimeText(eclipse.begin));
    json.Key("Exit");
    json.Text(IsoDateTimeText(eclipse.end));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void PassesAhead(JsonWriter& json, const OrbitView& orbit) {
  json.BeginArray();
  for (const PassAheadRow& pass : orbit.passesAhead) {
    json.BeginObject();
    json.Key("Start");
    json.Text(pass.start);
    json.Key("Highest");
    json.Text(pass.highest);
    json.Key("End");
    json.Text(pass.end);
    json.Key("MaxElevation");
    json.Number(pass.maxElevation);
    json.EndObject();
  }
  json.EndArray();
}

// The map's present mark is the full block of the terminal font it is shown in.
void FragmentMap(JsonWriter& json, const std::string& map) {
  std::string utf8;
  for (const char c : map) {
    // The mark is tested on the raw byte, before the conversion would make two bytes of one above
    // 0x7F.
    if (c == kPresentFragmentMark) {
      utf8 += "\u2588";
    } else {
      utf8 += Utf8FromLatin1(std::string_view(&c, 1));
    }
  }
  // The text is UTF-8 by now; Text would take its bytes for Latin-1 and encode them a second time,
  // 0xE2 of the block becoming 0xC3 0xA2.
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
  json.Key("MixedFiles");
  json.Text(preview.mixedFiles);
  json.EndObject();
}

// An empty optional and a number that is not finite both read as null in the output.
void OptionalNumber(JsonWriter& json, const std::optional<double>& value) {
  if (value)
    json.Number(*value);
  else
    json.Null();
}

void Limits(JsonWriter& json, const LimitsTable& limits) {
  // The names stand in the order of the entries of bounds, since one index b picks both. A
  // kLimitBoundCount above four would leave null pointers at the end of this array, so the two
  // have to change together.
  constexpr std::array<const char*, kLimitBoundCount> kBoundKeys = {"RedLow", "YellowLow",
                                                                    "YellowHigh", "RedHigh"};
  json.BeginArray();
  // The index is the channel number, and each channel gets an object even when it has no bound
  // set.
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

void Alarms(JsonWriter& json, const RowSource<Alarm>& alarms) {
  json.BeginArray();
  for (std::int64_t i = 0; i < alarms.Count(); ++i) {
    // The row is fetched once and kept for all seven keys.
    const Alarm alarm = alarms.Row(i);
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

void Forwarding(JsonWriter& json, const ForwardingView& forwarding) {
  json.BeginObject();
  json.Key("Url");
  json.Text(forwarding.url);
  json.Key("Station");
  json.Text(forwarding.station);
  json.Key("Queued");
  json.Integer(forwarding.queued);
  json.Key("Sent");
  json.Integer(forwarding.sent);
  json.Key("Dropped");
  json.Integer(forwarding.dropped);
  json.Key("LastError");
  json.Text(forwarding.lastError);
  json.EndObject();
}

void Influx(JsonWriter& json, const InfluxView& influx) {
  json.BeginObject();
  json.Key("Url");
  json.Text(influx.url);
  json.Key("Database");
  json.Text(influx.database);
  json.Key("Live");
  json.Bool(influx.live);
  json.Key("Queued");
  json.Integer(influx.queued);
  json.Key("Sent");
  json.Integer(influx.sent);
  json.Key("Dropped");
  json.Integer(influx.dropped);
  json.Key("LastError");
  json.Text(influx.lastError);
  json.EndObject();
}

void Archive(JsonWriter& json, const ArchiveView& archive) {
  json.BeginObject();
  json.Key("Path");
  json.Text(archive.path);
  json.Key("Frames");
  json.Integer(archive.frames);
  json.Key("Receptions");
  json.Integer(archive.receptions);
  json.Key("Stations");
  json.Integer(archive.stations);
  json.Key("Passes");
  json.BeginArray();
  for (const ArchivePassRow& pass : archive.passes) {
    json.BeginObject();
    json.Key("Start");
    json.Text(pass.startTime);
    json.Key("End");
    json.Text(pass.endTime);
    json.Key("Frames");
    json.Integer(pass.frames);
    json.Key("Records");
    json.Integer(pass.records);
    json.Key("Stations");
    Texts(json, pass.stations);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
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
  json.Key("Down");
  json.Bool(link.down);
  json.Key("DownSince");
  json.Text(link.downSince);
  json.Key("CaptureProblem");
  json.Text(link.captureProblem);
  json.Key("CutFrames");
  json.Integer(link.cutFrames);
  json.Key("FramesNotShown");
  json.Integer(link.framesNotShown);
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

// Writes keys without opening an object, so the caller needs an open one and must not have a key
// waiting for its value.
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

}  // namespace

// Latin-1 codes equal the first 256 Unicode code points, so each byte from 0x80 up becomes two:
// 0xB0 gives 0xC2 0xB0. The reserve counts one byte per character, so the string may still grow.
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

void WriteStateJson(const WindowModel& window, const StoresView& stores,
                    const std::vector<ShownMessage>& messages, std::ostream& out) {
  const DownloadsView& downloads = window.downloads;
  JsonWriter json(out);
  json.BeginObject();
  json.Key("RecordCount");
  json.Integer(stores.RecordCount());
  json.Key("Records");
  Records(json, stores);
  json.Key("LastHeading");
  json.Number(stores.LastHeading());
  json.Key("CurrentTimestamp");
  json.Text(stores.CurrentTimestamp());
  json.Key("FrameHexText");
  json.Text(stores.FrameHexText());
  json.Key("FrameLength");
  json.Integer(stores.FrameLength());
  json.Key("BeaconLog");
  LongText(json, *window.beaconLog);
  json.Key("TelemetryDump");
  LongText(json, *window.dump.rows);
  ChannelRowsState(json, window.channels);
  json.Key("SelectedChannel");
  json.Integer(window.channels.selectedChannel);
  for (const auto& [key, text] : {std::pair<const char*, const std::string&>{
                                      "ChannelChartCaption", window.channelChart.caption},
                                  {"RecordTimeLabel", window.record.timeLabel},
                                  {"TimeSpanLabel", window.record.timeSpanLabel},
                                  {"RecordCounter", window.record.counter},
                                  {"StatusLine", window.status.statusLine},
                                  {"BadLinesLabel", window.dump.badLinesLabel}}) {
    json.Key(key);
    json.Text(text);
  }
  json.Key("RecordSlider");
  json.BeginObject();
  json.Key("Position");
  json.Integer(window.record.slider.Position());
  json.Key("Maximum");
  json.Integer(window.record.slider.Maximum());
  json.Key("Enabled");
  json.Bool(window.record.slider.Enabled());
  json.EndObject();
  json.Key("LoadProgress");
  json.BeginObject();
  json.Key("Visible");
  json.Bool(window.status.loadProgress.visible);
  json.Key("Maximum");
  json.Integer(window.status.loadProgress.maximum);
  json.Key("Value");
  json.Integer(window.status.loadProgress.value);
  json.EndObject();
  json.Key("InputFileList");
  Texts(json, stores.InputFileList());
  json.Key("CurrentInputFile");
  json.Text(stores.CurrentInputFile());
  json.Key("FragmentStore");
  Entries(json, stores.FragmentStoreSize(),
          [&stores](std::int64_t i) { return stores.FragmentStoreEntry(i); });
  json.Key("FileCatalogue");
  const RowSource<CatalogueRow>& catalogue = *downloads.catalogue;
  Entries(json, catalogue.Count(), [&catalogue](std::int64_t i) { return catalogue.Row(i).line; });
  json.Key("FileFragments");
  Entries(json, stores.FileFragmentsSize(),
          [&stores](std::int64_t i) { return stores.FileFragmentsEntry(i); });
  json.Key("MissingFragments");
  Entries(json, stores.MissingFragmentsSize(),
          [&stores](std::int64_t i) { return stores.MissingFragmentsEntry(i); });
  json.Key("FilledFragments");
  Entries(json, stores.FilledFragmentsSize(),
          [&stores](std::int64_t i) { return stores.FilledFragmentsEntry(i); });
  json.Key("SignalSamples");
  Texts(json, stores.SignalSamples());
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
  json.Key("DigestLabel");
  json.Text(downloads.digestLabel);
  json.Key("CurrentFileSize");
  json.Integer(stores.CurrentFileSize());
  json.Key("Preview");
  Preview(json, downloads.preview);
  for (const auto& [key, ticked] :
       {std::pair<const char*, bool>{"ChannelBarBox", window.channelChart.barBox},
        {"CompletePassBox", window.signal.completePassBox},
        {"SignalBarBox", window.signal.barBox}}) {
    json.Key(key);
    json.Bool(ticked);
  }
  json.Key("SignalOffset");
  json.Integer(window.signal.offset);
  json.Key("ChannelChart");
  Chart(json, window.channelChart.chart);
  json.Key("SignalChart");
  Chart(json, window.signal.chart);
  json.Key("SnapshotFolder");
  json.Text(stores.SnapshotFolder());
  json.Key("SnapshotButtonVisible");
  json.Bool(window.status.snapshotButtonVisible);
  json.Key("Messages");
  Messages(json, messages);
  json.Key("Link");
  Link(json, window.link);
  json.Key("Forwarding");
  Forwarding(json, window.forwarding);
  json.Key("Influx");
  Influx(json, window.influx);
  json.Key("Archive");
  Archive(json, window.archive);
  json.Key("Limits");
  Limits(json, stores.Limits());
  json.Key("Alarms");
  Alarms(json, *window.alarms.rows);
  json.Key("Orbit");
  Orbit(json, window);
  json.Key("PassesAhead");
  PassesAhead(json, window.orbit);
  json.EndObject();
  out << '\n';
}

}  // namespace morvik::batch
