// What a name given to a command that writes a file may hold, made in a test's folder: nothing, a
// regular file, symlinks (to a file, to nothing yet, in a loop, planted by another user), FIFOs
// with and without a reader, a null device, a folder, a socket, a block device. Each kind says
// what a file the user names must leave there and why it cannot be written, where it cannot.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_session.h"

namespace morvik::testing {

// Reads a FIFO while a writer comes and goes, never waiting: opened for reading and writing, the
// FIFO opens at once and shows no end of file, so the reading goes on until Received.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path);
  ~FifoReader();
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // What came through the FIFO; the reading ends.
  std::string Received();

 private:
  void Read();

  int fd_;
  std::atomic<bool> stop_{false};
  std::string received_;
  std::thread thread_;
};

struct OutputTarget {
  std::string path;  // the name the command is given; empty: this kind cannot be made here
  // The regular file the name leads to once its links are followed; empty: none (a device, a
  // folder ...). What it held before, none when it did not exist.
  std::string leadsTo;
  std::optional<std::string> earlier;
  std::shared_ptr<FifoReader> reader;  // reads the FIFO while the command writes
};

// What a name held before: "an earlier file".
inline constexpr std::string_view kEarlierContent = "an earlier file";

struct OutputTargetKind {
  const char* label;
  // Makes the kind at dir/name.
  OutputTarget (*make)(const TempDir& dir, const std::string& name);
  // What lies at the name afterwards, a link not followed.
  std::filesystem::file_type typeAfter;
  // Why a file the user names cannot be written there, as "cannot write <path>: <reason>" says
  // it; empty: it is written.
  std::string reason;

  friend void PrintTo(const OutputTargetKind& kind, std::ostream* os) { *os << kind.label; }
};

// Every kind; the first is the name that holds nothing.
const std::vector<OutputTargetKind>& OutputTargetKinds();

// What the regular file a target's name leads to holds now; none when there is none.
std::optional<std::string> HeldNow(const OutputTarget& target);

// The files under folder that are still under a temporary name.
std::vector<std::string> PartFilesIn(const std::string& folder);

}  // namespace morvik::testing
