// Intake of the file fragments the satellite sends: every fragment frame is kept in FragmentStore,
// and a header fragment is remembered as the latest announcement and enters its file into the
// FileCatalogue.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "decoding/frame_state.h"
#include "downloads/file_catalogue.h"
#include "downloads/fragment_frame.h"
#include "downloads/fragment_store.h"

namespace morvik {

// What a fragment frame was to the intake.
enum class FragmentTaken {
  kData,
  kHeader,
  // A header of an ID the catalogue lists with another file: fragments of both may be mixed.
  kHeaderOfAnotherFile,
};

class FragmentIntake {
 public:
  // Takes the fragment frame now in the frame state.
  FragmentTaken Add(const FrameState& frame);

  void ClearStore() { store_.Clear(); }
  void ClearCatalogue() {
    catalogue_.Clear();
    announcements_.clear();
  }

  const FragmentStore& Store() const { return store_; }
  const FileCatalogue& Catalogue() const { return catalogue_; }
  // The most recent header fragment, kept across loads.
  const std::optional<Announcement>& LatestAnnouncement() const { return latest_; }
  // The header fragment that made the catalogue entry of a file ID: its first.
  const Announcement* AnnouncementOf(FileId id) const;

 private:
  FragmentStore store_;
  FileCatalogue catalogue_;
  std::optional<Announcement> latest_;
  std::unordered_map<std::uint16_t, Announcement> announcements_;  // by file ID
};

}  // namespace morvik
