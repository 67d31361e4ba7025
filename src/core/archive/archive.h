// The archive of every frame of the satellite that the station and the network heard:
// ProgramFolder/archive.sqlite, an SQLite database in WAL mode.
//
// One frame, many receptions: receptions of the same AX.25 bytes within the merge window W of
// one another (a reception joins a frame when it lies within W of one of the frame's receptions)
// are one frame. Its time is its earliest reception to the millisecond, else its earliest in
// whole seconds; how far the receptions spread around that time is kept. Frames whose bytes
// differ are never one, and the same bytes heard again after W (a beacon repeated) are a new
// frame. The result does not depend on the order in which receptions arrive.
//
// Consecutive frames less than ten minutes apart form a pass.
//
// Writing: each Add is one transaction, committed with synchronous=FULL before Add returns: a
// kill or a power cut at any moment leaves every frame of every Add that returned. A reception
// already there (same frame, station, time and source) is not added again, so a file imported
// again completes an import that a kill cut short.
//
// One program writes: it holds an exclusive lock on "<archive>.lock" while it has the archive
// open. A second program on the same folder opens the archive for reading only, and is told so.
//
// An archive that is not a database of the program's, or that fails its check when opened, is
// never deleted or overwritten: it is renamed aside (archive-damaged-YYYYMMDD-HHMMSS.sqlite,
// UTC, never replacing a file) and a new one starts. The check runs when the writer opens the
// archive (always, or only after an unclean end: ArchiveOptions).
//
// Frames are kept in time order, so that a span is read in one pass over neighbouring pages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "archive/content_digest.h"
#include "archive/reception.h"

namespace morvik {

inline constexpr std::int64_t kDefaultMergeMilliseconds = 10'000;
inline constexpr std::int64_t kPassGapMilliseconds = 10 * 60'000;

struct ArchiveOptions {
  std::string path;  // ProgramFolder/archive.sqlite
  std::int64_t mergeMilliseconds = kDefaultMergeMilliseconds;
  // A quick_check of the whole file whenever the writer opens it; it reads the whole archive
  // once (a second for 5,000,000 frames).
  bool checkWhenOpened = true;
  // The check only when the writer before did not end cleanly (killed, a power cut, a page found
  // damaged while in use), or wrote a layout that did not say. After a clean end the write-ahead
  // log holds every commit and nothing was left half done.
  bool checkAfterUncleanEnd = true;
  // Seconds since 1970 UTC, for the name of an archive renamed aside; empty: the system clock.
  std::function<std::int64_t()> utcSeconds = {};
  // The most pages of 32 KiB the archive may grow to (0: as many as the disk holds): a small
  // limit makes a full disk.
  std::int64_t mostPages = 0;
};

struct ArchiveProblem {
  enum class Kind {
    kDiskFull,      // nothing of this write was kept; what was archived before is
    kReadOnly,      // another program writes the archive, or it cannot be written here
    kDamaged,       // found damaged while in use; opening it again renames it aside
    kNewerVersion,  // written by a newer version of the program: left as it is, not used
    kNoArchive,     // a reader found no archive to read
    kOther,
  };
  Kind kind = Kind::kOther;
  std::string text;  // a sentence for the user, naming the archive
};

struct ArchiveAdded {
  std::int64_t frames = 0;      // frames the archive has more
  std::int64_t receptions = 0;  // receptions it has more
};

struct ArchiveCounts {
  std::int64_t frames = 0;
  std::int64_t receptions = 0;
  std::int64_t stations = 0;
};

struct ArchivePass {
  std::int64_t startMilliseconds = 0;  // the time of its first frame
  std::int64_t endMilliseconds = 0;    // and of its last
  std::int64_t frames = 0;
  std::int64_t records = 0;           // its telemetry frames
  std::vector<std::string> stations;  // that heard its frames, sorted
  friend bool operator==(const ArchivePass&, const ArchivePass&) = default;
};

struct ArchivedFrame {
  std::int64_t id = 0;  // what ReceptionsOf takes
  ReceptionTime time;
  std::int64_t spreadMilliseconds = 0;  // from its earliest reception to its latest
  std::span<const std::uint8_t> ax25;   // valid during the call that hands the frame over
};

class Archive;

struct ArchiveOpening {
  std::unique_ptr<Archive> archive;       // none when it could not be opened at all
  std::vector<std::string> notices;       // what the user is told: renamed aside, read only
  std::optional<ArchiveProblem> problem;  // why there is no archive
};

class Archive {
 public:
  static ArchiveOpening Open(const ArchiveOptions& options);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  const std::string& Path() const;
  bool ReadOnly() const;

  // The receptions in one transaction; with completes, the file they came from is recorded as
  // imported in the same transaction. Receptions without bytes are passed over.
  std::variant<ArchiveAdded, ArchiveProblem> Add(std::span<const Reception> receptions,
                                                 const ContentDigest* completes = nullptr,
                                                 std::string_view completedPath = {});
  // Between these, Adds find the frames made by earlier Adds in memory: an import of many
  // batches asks the tables only about frames that were there before it began.
  void BeginImport();
  void EndImport();

  // Whether the import of a file of this digest completed.
  std::variant<bool, ArchiveProblem> WasImported(const ContentDigest& digest);

  std::variant<ArchiveCounts, ArchiveProblem> Counts();
  // Every pass in time order. The writer brings its passes table up to date first.
  std::variant<std::vector<ArchivePass>, ArchiveProblem> Passes();

  // The frames whose time lies in [from, to] (milliseconds, both included) in time order;
  // take returns false to stop.
  std::optional<ArchiveProblem> ForEachFrame(std::int64_t fromMilliseconds,
                                             std::int64_t toMilliseconds,
                                             const std::function<bool(const ArchivedFrame&)>& take);
  // The receptions of each frame, the earliest first (then by station and source); an id that
  // names no frame gets none.
  std::variant<std::vector<std::vector<StoredReception>>, ArchiveProblem> ReceptionsOf(
      std::span<const std::int64_t> frameIds);

  struct State;

 private:
  explicit Archive(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace morvik
