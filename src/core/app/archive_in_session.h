// The archive in the session: ProgramFolder/archive.sqlite, opened at start-up when it is there,
// and otherwise made when the first frame goes in (an import, the live link), so that a program
// folder that never archives anything gets no archive.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace morvik {

struct ArchiveInSession {
  std::unique_ptr<Archive> archive;  // none until it is opened, or when it cannot be
  std::string path;
  std::int64_t mergeMilliseconds = kDefaultMergeMilliseconds;
  // Why it could not be opened; it is not tried again during the session.
  std::optional<ArchiveProblem> problem;
  // What went wrong last while it was in use (a full disk); empty once a write went well again.
  std::string lastProblem;

  // The records come from the archive (open-archive, open-pass): the frame of record n is
  // recordFrames[n - 1]. Another load forgets them.
  bool loaded = false;
  std::vector<std::int64_t> recordFrames;

  // The passes, newest first, as "passes" listed them last.
  std::vector<ArchivePass> passes;
  bool passesListed = false;
  // The highest elevation of each listed pass over the station, by the orbit's elements; worked
  // out when the list is shown after it changed or the orbit did, none where the orbit cannot
  // say.
  std::vector<std::optional<double>> passElevations;

  // Frames of the live link that the archive could not keep, and those of them not yet said
  // once it keeps them again.
  std::int64_t liveNotArchived = 0;
  std::int64_t liveNotArchivedUnsaid = 0;

  void ForgetLoad() {
    loaded = false;
    recordFrames.clear();
  }
};

}  // namespace morvik
