// The records and the beacon log as InfluxDB 1.x line protocol, in the schema that dashboards and
// other tools rely on:
//
//   telemetry,satellite=Morvik-1,station=<station> uptime=266400,...,heading=359.97 <time>
//   beacon,satellite=Morvik-1,station=<station> text="<text>" <time>
//
// One field per channel 0 to 43, keyed by FieldKey of its name, each the decoded value at full
// precision; integers are floats too, so that a field never changes type. While the orbit gives
// channels 42 to 44 (view/orbit_channels.h), azimut and elevation are its values and illumination
// is one more field, of the records that have them. The time is in
// milliseconds (precision=ms). A record or beacon line without a time that InfluxDB can hold is
// left out and counted. Measurement, tags, field keys and string values are escaped as the
// protocol says, texts become UTF-8, and every line ends in LF. The same records give the same
// points (measurement, tags and time), so writing them again replaces them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "decoding/channel_table.h"
#include "decoding/record_store.h"
#include "io/ordered_chunks.h"
#include "orbit/orbit_track.h"
#include "text/text_log.h"

namespace morvik {

inline constexpr std::string_view kTelemetryMeasurement = "telemetry";
inline constexpr std::string_view kBeaconMeasurement = "beacon";
inline constexpr std::string_view kBeaconTextField = "text";
inline constexpr std::string_view kSatelliteTag = "satellite";
inline constexpr std::string_view kStationTag = "station";
inline constexpr std::string_view kSatelliteName = "Morvik-1";
// The station tag when no callsign is set.
inline constexpr std::string_view kLocalStation = "local";
// The most lines one write to InfluxDB carries.
inline constexpr std::int64_t kMostLinesPerBatch = 5000;

// The times InfluxDB can hold, in milliseconds: its nanoseconds fit 64 bits (1677 to 2262).
inline constexpr std::int64_t kEarliestInfluxMillis = -9'223'372'036'854;
inline constexpr std::int64_t kLatestInfluxMillis = 9'223'372'036'854;

// A channel's name as a field key: lower case, every run of characters other than a-z and 0-9
// one "_", none at either end ("last sequence no." gives "last_sequence_no").
std::string FieldKey(std::string_view channelName);

// The escapes of the protocol, texts taken as the program's 8-bit texts and written as UTF-8.
// Measurement: "," and " ". Tag key, tag value, field key: ",", "=" and " ". String field value:
// '"' and "\". A line end cannot be written in a tag, a key or a string value and is left out.
void AppendEscapedMeasurement(std::string& out, std::string_view name);
void AppendEscapedTagOrKey(std::string& out, std::string_view text);
void AppendEscapedStringValue(std::string& out, std::string_view text);

struct LineProtocolSources {
  const RecordStore& records;
  const TextLog& beaconLog;
  // The station tag of every point: the station's callsign, or kLocalStation when none is set.
  std::string_view station;
  // For records loaded from the archive: the station that heard record n (1 to RecordCount)
  // first, an empty text for the station above. Not set: every record is the station's. It may be
  // called on two threads at once and must only read.
  std::function<std::string_view(std::int64_t record)> recordStation;
  // The same for the beacon log's line i (from 0).
  std::function<std::string_view(std::int64_t line)> beaconStation;
  // Channels 42 to 44 from the orbit while it is active; none: as decoded.
  const OrbitTrack* orbit = nullptr;
};

struct LineProtocolCounts {
  std::int64_t telemetryPoints = 0;
  std::int64_t beaconPoints = 0;
  // Left out: no time, or one that InfluxDB cannot hold.
  std::int64_t recordsWithoutTime = 0;
  std::int64_t beaconsWithoutTime = 0;

  std::int64_t Points() const { return telemetryPoints + beaconPoints; }
  friend bool operator==(const LineProtocolCounts&, const LineProtocolCounts&) = default;
};

// The lines of single records and beacon lines, for a file, a push or a live push.
class LineProtocol {
 public:
  explicit LineProtocol(LineProtocolSources sources);

  // Appends the line of record n (1 to RecordCount) to out; false, and nothing appended, when the
  // record has no time InfluxDB can hold. Safe on two threads at once.
  bool AppendRecord(std::string& out, std::int64_t n) const;
  // The same at the end of a chunk of a file's text.
  bool AppendRecord(ChunkText& text, std::int64_t n) const;
  // The same for line i (from 0) of the beacon log.
  bool AppendBeacon(std::string& out, std::int64_t line) const;

  std::int64_t RecordCount() const { return sources_.records.RecordCount(); }
  std::int64_t BeaconCount() const { return sources_.beaconLog.LineCount(); }

 private:
  // "telemetry,satellite=Morvik-1,station=<station> " or the beacon's.
  std::string Prefix(std::string_view measurement, std::string_view station) const;
  // Record n's time, when it has one InfluxDB can hold, and the start of its line.
  std::optional<std::int64_t> RecordTime(std::int64_t n) const;
  std::string_view RecordPrefix(std::int64_t n, std::string& own) const;
  // Writes the fields and the time of record n and the line end at p, which has room for
  // mostFieldChars_ characters; returns their end.
  char* WriteFields(char* p, std::int64_t n, std::int64_t millis) const;

  LineProtocolSources sources_;
  std::array<std::string, kChannelCount> fieldStarts_;  // "<key>=" of each channel
  std::string telemetryPrefix_;
  std::string beaconPrefix_;
  std::size_t mostFieldChars_ = 0;
};

// Every point in batches of at most mostLines lines, the records first, then the beacons: what a
// push sends.
class LineProtocolBatches {
 public:
  explicit LineProtocolBatches(LineProtocolSources sources,
                               std::int64_t mostLines = kMostLinesPerBatch);

  // The lines of the next batch in batch (replacing what it held); false when no point is left.
  bool Next(std::string& batch);
  // What has been taken so far; all of it once Next returned false.
  const LineProtocolCounts& Counts() const { return counts_; }

 private:
  LineProtocol lines_;
  std::int64_t mostLines_;
  std::int64_t nextRecord_ = 1;
  std::int64_t nextBeacon_ = 0;
  LineProtocolCounts counts_;
};

}  // namespace morvik
