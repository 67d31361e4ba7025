#include "app/session_stores.h"

#include "archive/reception_time.h"
#include "downloads/file_fragment.h"
#include "text/hex_text.h"

namespace morvik {

std::int64_t SessionStores::RecordCount() const {
  return state_.decoder.Records().RecordCount();
}

TelemetryRecord SessionStores::Record(std::int64_t n) const {
  return state_.decoder.Records().Record(n);
}

// 0.0 until a telemetry frame gives a heading. A field along positive x with y at 0 also gives
// 0.0, so the number alone does not tell the two apart.
double SessionStores::LastHeading() const {
  return state_.decoder.LastHeading();
}

std::string_view SessionStores::CurrentTimestamp() const {
  return state_.decoder.Frame().CurrentTimestamp().View();
}

std::string SessionStores::FrameHexText() const {
  return state_.decoder.Frame().HexText();
}

// After a rejected SatNOGS line this is that line's byte count plus one, although its bytes were
// not taken into the frame.
std::int64_t SessionStores::FrameLength() const {
  return state_.decoder.Frame().Length();
}

const std::vector<std::string>& SessionStores::InputFileList() const {
  return state_.inputs.inputFileList;
}

const std::string& SessionStores::CurrentInputFile() const {
  return state_.inputs.currentInputFile;
}

std::int64_t SessionStores::FragmentStoreSize() const {
  return static_cast<std::int64_t>(state_.fragments.Store().Size());
}

std::string SessionStores::FragmentStoreEntry(std::int64_t i) const {
  std::string hex;
  AppendHexBytes(hex, state_.fragments.Store().Frame(static_cast<std::size_t>(i)));
  return hex;
}

std::int64_t SessionStores::FileFragmentsSize() const {
  return static_cast<std::int64_t>(state_.reassembly.FileFragments().size());
}

std::string SessionStores::FileFragmentsEntry(std::int64_t i) const {
  return FileFragmentText(state_.reassembly.FileFragments()[static_cast<std::size_t>(i)]);
}

std::int64_t SessionStores::MissingFragmentsSize() const {
  return static_cast<std::int64_t>(state_.reassembly.Missing().Size());
}

std::string SessionStores::MissingFragmentsEntry(std::int64_t i) const {
  return state_.reassembly.Missing().EntryText(static_cast<std::size_t>(i));
}

std::int64_t SessionStores::FilledFragmentsSize() const {
  return static_cast<std::int64_t>(state_.reassembly.Filled().Size());
}

std::string SessionStores::FilledFragmentsEntry(std::int64_t i) const {
  return state_.reassembly.Filled().EntryText(static_cast<std::size_t>(i));
}

std::int64_t SessionStores::CurrentFileSize() const {
  return state_.reassembly.CurrentFileSize();
}

const std::vector<std::string>& SessionStores::SignalSamples() const {
  return state_.signalSamples.Entries();
}

const std::string& SessionStores::SnapshotFolder() const {
  return state_.settings.snapshotFolder;
}

const LimitsTable& SessionStores::Limits() const {
  return state_.limits;
}

std::optional<std::vector<RecordHearing>> SessionStores::HeardBy(std::int64_t n) const {
  const auto receptions = ReceptionsOfRecord(state_.archive, n);
  if (!receptions) return std::nullopt;
  std::vector<RecordHearing> heard;
  for (const StoredReception& reception : *receptions) {
    heard.push_back(
        {reception.station, IsoReceptionTime(reception.time.milliseconds), reception.source});
  }
  return heard;
}

bool SessionStores::OrbitComputed() const {
  return state_.orbitTrack.Active();
}

std::optional<TrackPoint> SessionStores::OrbitAt(std::int64_t n) const {
  return state_.orbitTrack.At(n);
}

}  // namespace morvik
