// The stores' views of a session, read from the state the modules keep.
#pragma once

#include "app/session_state.h"
#include "view/stores_view.h"

namespace morvik {

class SessionStores final : public StoresView {
 public:
  explicit SessionStores(const SessionState& state) : state_(state) {}

  std::int64_t RecordCount() const override;
  TelemetryRecord Record(std::int64_t n) const override;
  double LastHeading() const override;
  std::string_view CurrentTimestamp() const override;
  std::string FrameHexText() const override;
  std::int64_t FrameLength() const override;
  const std::vector<std::string>& InputFileList() const override;
  const std::string& CurrentInputFile() const override;
  std::int64_t FragmentStoreSize() const override;
  std::string FragmentStoreEntry(std::int64_t i) const override;
  std::int64_t FileFragmentsSize() const override;
  std::string FileFragmentsEntry(std::int64_t i) const override;
  std::int64_t MissingFragmentsSize() const override;
  std::string MissingFragmentsEntry(std::int64_t i) const override;
  std::int64_t FilledFragmentsSize() const override;
  std::string FilledFragmentsEntry(std::int64_t i) const override;
  std::int64_t CurrentFileSize() const override;
  const std::vector<std::string>& SignalSamples() const override;
  const std::string& SnapshotFolder() const override;
  const LimitsTable& Limits() const override;
  std::optional<std::vector<RecordHearing>> HeardBy(std::int64_t n) const override;
  bool OrbitComputed() const override;
  std::optional<TrackPoint> OrbitAt(std::int64_t n) const override;

 private:
  // Not owned: the state must outlive this object. Session declares state_ before stores_, so the
  // stores are destroyed first. Being const, it lets the views read the modules but not change
  // them.
  const SessionState& state_;
};

}  // namespace morvik
