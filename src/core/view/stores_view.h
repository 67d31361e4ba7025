// The stores behind the window, as the window state names them (morvik-batch's state): read where
// they are kept, entry by entry, never copied. Together with the window model they are everything
// the window state tells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decoding/record_store.h"
#include "limits/channel_limits.h"
#include "orbit/orbit_track.h"

namespace morvik {

// One station's reception of a record's frame.
struct RecordHearing {
  std::string station;
  std::string time;  // "YYYY-MM-DDTHH:MM:SS.mmmZ"
  std::string source;
};

class StoresView {
 public:
  // RecordStore, slots 1 to RecordCount.
  virtual std::int64_t RecordCount() const = 0;
  virtual TelemetryRecord Record(std::int64_t n) const = 0;
  virtual double LastHeading() const = 0;
  // The frame read last.
  virtual std::string_view CurrentTimestamp() const = 0;
  virtual std::string FrameHexText() const = 0;
  virtual std::int64_t FrameLength() const = 0;

  virtual const std::vector<std::string>& InputFileList() const = 0;
  virtual const std::string& CurrentInputFile() const = 0;

  // FragmentStore: each stored frame as hex digits.
  virtual std::int64_t FragmentStoreSize() const = 0;
  virtual std::string FragmentStoreEntry(std::int64_t i) const = 0;
  // FileFragments, MissingFragments and FilledFragments as listed.
  virtual std::int64_t FileFragmentsSize() const = 0;
  virtual std::string FileFragmentsEntry(std::int64_t i) const = 0;
  virtual std::int64_t MissingFragmentsSize() const = 0;
  virtual std::string MissingFragmentsEntry(std::int64_t i) const = 0;
  virtual std::int64_t FilledFragmentsSize() const = 0;
  virtual std::string FilledFragmentsEntry(std::int64_t i) const = 0;
  virtual std::int64_t CurrentFileSize() const = 0;

  virtual const std::vector<std::string>& SignalSamples() const = 0;
  virtual const std::string& SnapshotFolder() const = 0;
  // limits.ini as read last.
  virtual const LimitsTable& Limits() const = 0;
  // Channels 42 to 44 of the records come from the orbit (elements and the station's position are
  // set); the orbit's values of record n (1 to RecordCount), none for a record without a time.
  virtual bool OrbitComputed() const = 0;
  virtual std::optional<TrackPoint> OrbitAt(std::int64_t n) const = 0;

  // The receptions of record n as the archive has them, the earliest first; none for a record
  // that was not loaded from the archive.
  virtual std::optional<std::vector<RecordHearing>> HeardBy(std::int64_t n) const = 0;

 protected:
  ~StoresView() = default;
};

}  // namespace morvik
