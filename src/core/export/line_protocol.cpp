#include "export/line_protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "export/full_precision.h"
#include "export/record_time.h"
#include "text/number_format.h"
#include "view/orbit_channels.h"

namespace morvik {

namespace {

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

// The program's 8-bit text is Latin-1: every byte is the character of its value.
void AppendUtf8(std::string& out, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80) {
    out += c;
  } else {
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
  }
}

template <typename Escaped>
void AppendEscaped(std::string& out, std::string_view text, Escaped escaped) {
  for (const char c : text) {
    if (IsLineEnd(c)) continue;
    if (escaped(c)) out += '\\';
    AppendUtf8(out, c);
  }
}

// The time, when InfluxDB can hold it.
std::optional<std::int64_t> HeldByInflux(std::optional<std::int64_t> millis) {
  if (millis && (*millis < kEarliestInfluxMillis || *millis > kLatestInfluxMillis)) {
    return std::nullopt;
  }
  return millis;
}

// The digits of a 64-bit integer and its sign.
constexpr std::size_t kMostTimeChars = 20;

}  // namespace

std::string FieldKey(std::string_view channelName) {
  std::string key;
  bool gap = false;
  for (const char c : channelName) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (!IsKeyCharacter(lower)) {
      gap = true;
      continue;
    }
    if (gap && !key.empty()) key += '_';
    gap = false;
    key += lower;
  }
  return key;
}

void AppendEscapedMeasurement(std::string& out, std::string_view name) {
  AppendEscaped(out, name, [](char c) { return c == ',' || c == ' '; });
}

void AppendEscapedTagOrKey(std::string& out, std::string_view text) {
  // InfluxDB 1.x keeps a backslash in a tag as it stands, so one before an escaped character or
  // at the end would change how the line is read: it is left out.
  for (const char c : text) {
    if (IsLineEnd(c) || c == '\\') continue;
    if (c == ',' || c == '=' || c == ' ') out += '\\';
    AppendUtf8(out, c);
  }
}

void AppendEscapedStringValue(std::string& out, std::string_view text) {
  AppendEscaped(out, text, [](char c) { return c == '"' || c == '\\'; });
}

LineProtocol::LineProtocol(LineProtocolSources sources) : sources_(std::move(sources)) {
  mostFieldChars_ = 1 + kMostTimeChars + 1;
  for (int c = 0; c < kChannelCount; ++c) {
    std::string& start = fieldStarts_[c];
    AppendEscapedTagOrKey(start, FieldKey(kChannelTable[c].name));
    start += '=';
    mostFieldChars_ += 1 + start.size() + kMostFullPrecisionChars;
  }
  telemetryPrefix_ = Prefix(kTelemetryMeasurement, sources_.station);
  beaconPrefix_ = Prefix(kBeaconMeasurement, sources_.station);
}

std::string LineProtocol::Prefix(std::string_view measurement, std::string_view station) const {
  std::string prefix;
  AppendEscapedMeasurement(prefix, measurement);
  prefix += ',';
  AppendEscapedTagOrKey(prefix, kSatelliteTag);
  prefix += '=';
  AppendEscapedTagOrKey(prefix, kSatelliteName);
  prefix += ',';
  AppendEscapedTagOrKey(prefix, kStationTag);
  prefix += '=';
  const std::size_t valueStart = prefix.size();
  AppendEscapedTagOrKey(prefix, station);
  // InfluxDB refuses a tag without a value.
  if (prefix.size() == valueStart) prefix += kLocalStation;
  prefix += ' ';
  return prefix;
}

std::optional<std::int64_t> LineProtocol::RecordTime(std::int64_t n) const {
  return HeldByInflux(RecordTimeMillis(sources_.records.Timestamp(n)));
}

std::string_view LineProtocol::RecordPrefix(std::int64_t n, std::string& own) const {
  const std::string_view station =
      sources_.recordStation ? sources_.recordStation(n) : std::string_view();
  if (station.empty()) return telemetryPrefix_;
  own = Prefix(kTelemetryMeasurement, station);
  return own;
}

char* LineProtocol::WriteFields(char* p, std::int64_t n, std::int64_t millis) const {
  char* const first = p;
  const TelemetryRecord record = sources_.records.Record(n);
  const OrbitTrack* orbit = ActiveTrack(sources_.orbit);
  const std::optional<TrackPoint> point = orbit != nullptr ? orbit->At(n) : std::nullopt;
  const int fields = point ? kChannelCount : kRecordValueCount;
  for (int c = 0; c < fields; ++c) {
    const double value = point && IsOrbitChannel(c) ? OrbitChannelValue(*point, c)
                                                    : record.values[static_cast<std::size_t>(c)];
    // The protocol has no text for a value that is not a number.
    if (!std::isfinite(value)) continue;
    if (p != first) *p++ = ',';
    const std::string& key = fieldStarts_[static_cast<std::size_t>(c)];
    p = std::copy(key.begin(), key.end(), p);
    p = WriteFullPrecision(p, value);
  }
  *p++ = ' ';
  p = std::to_chars(p, p + kMostTimeChars, millis).ptr;
  *p++ = '\n';
  return p;
}

bool LineProtocol::AppendRecord(std::string& out, std::int64_t n) const {
  const std::optional<std::int64_t> millis = RecordTime(n);
  if (!millis) return false;
  std::string own;
  out += RecordPrefix(n, own);
  // The fields are laid out in room taken at once: a year of records has 44 million of them.
  const std::size_t start = out.size();
  out.resize(start + mostFieldChars_);
  char* const end = WriteFields(out.data() + start, n, *millis);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return true;
}

bool LineProtocol::AppendRecord(ChunkText& text, std::int64_t n) const {
  const std::optional<std::int64_t> millis = RecordTime(n);
  if (!millis) return false;
  std::string own;
  const std::string_view prefix = RecordPrefix(n, own);
  char* p = text.Room(prefix.size() + mostFieldChars_);
  p = std::copy(prefix.begin(), prefix.end(), p);
  text.EndAt(WriteFields(p, n, *millis));
  return true;
}

bool LineProtocol::AppendBeacon(std::string& out, std::int64_t line) const {
  const std::string text = sources_.beaconLog.Line(line);
  const BeaconLine beacon = SplitBeaconLine(text);
  const std::optional<std::int64_t> millis = HeldByInflux(beacon.millis);
  if (!millis) return false;
  const std::string_view station =
      sources_.beaconStation ? sources_.beaconStation(line) : std::string_view();
  out += station.empty() ? beaconPrefix_ : Prefix(kBeaconMeasurement, station);
  AppendEscapedTagOrKey(out, kBeaconTextField);
  out += "=\"";
  AppendEscapedStringValue(out, beacon.text);
  out += "\" ";
  AppendInteger(out, *millis);
  out += '\n';
  return true;
}

LineProtocolBatches::LineProtocolBatches(LineProtocolSources sources, std::int64_t mostLines)
    : lines_(std::move(sources)), mostLines_(mostLines) {}

bool LineProtocolBatches::Next(std::string& batch) {
  batch.clear();
  std::int64_t taken = 0;
  while (taken < mostLines_ && nextRecord_ <= lines_.RecordCount()) {
    if (lines_.AppendRecord(batch, nextRecord_++)) {
      ++taken;
      ++counts_.telemetryPoints;
    } else {
      ++counts_.recordsWithoutTime;
    }
  }
  while (taken < mostLines_ && nextBeacon_ < lines_.BeaconCount()) {
    if (lines_.AppendBeacon(batch, nextBeacon_++)) {
      ++taken;
      ++counts_.beaconPoints;
    } else {
      ++counts_.beaconsWithoutTime;
    }
  }
  return taken > 0;
}

}  // namespace morvik
