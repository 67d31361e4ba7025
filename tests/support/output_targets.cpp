#include "support/output_targets.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "support/frame_builder.h"

namespace morvik::testing {

namespace fs = std::filesystem;

FifoReader::FifoReader(const std::string& path)
    : fd_(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)), thread_([this] { Read(); }) {}

FifoReader::~FifoReader() {
  Received();
  if (fd_ >= 0) ::close(fd_);
}

std::string FifoReader::Received() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return received_;
}

void FifoReader::Read() {
  for (;;) {
    const bool stopping = stop_;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
      received_.append(buffer, static_cast<std::size_t>(got));
    }
    if (stopping) return;
    pollfd ready{fd_, POLLIN, 0};
    ::poll(&ready, 1, 10);
  }
}

namespace {

// A name given as it is, nothing made: what the command writes there is a new file.
OutputTarget Missing(const TempDir& dir, const std::string& name) {
  return {dir.File(name), dir.File(name), std::nullopt, nullptr};
}

OutputTarget RegularFile(const TempDir& dir, const std::string& name) {
  WriteFile(dir.File(name), kEarlierContent);
  return {dir.File(name), dir.File(name), std::string(kEarlierContent), nullptr};
}

OutputTarget SymlinkToARegularFile(const TempDir& dir, const std::string& name) {
  WriteFile(dir.File("kept-" + name), kEarlierContent);
  fs::create_symlink("kept-" + name, dir.File(name));
  return {dir.File(name), dir.File("kept-" + name), std::string(kEarlierContent), nullptr};
}

// Each link's relative target is taken from the link's own folder.
OutputTarget ChainOfSymlinks(const TempDir& dir, const std::string& name) {
  fs::create_directory(dir.File("sub"));
  WriteFile(dir.File("sub/kept-" + name), kEarlierContent);
  fs::create_symlink("kept-" + name, dir.File("sub/link-" + name));
  fs::create_symlink("sub/link-" + name, dir.File(name));
  return {dir.File(name), dir.File("sub/kept-" + name), std::string(kEarlierContent), nullptr};
}

OutputTarget DanglingSymlink(const TempDir& dir, const std::string& name) {
  fs::create_symlink("made-" + name, dir.File(name));
  return {dir.File(name), dir.File("made-" + name), std::nullopt, nullptr};
}

OutputTarget MakeFifo(const TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  if (::mkfifo(path.c_str(), 0600) != 0) return {};
  return {path, "", std::nullopt, nullptr};
}

OutputTarget FifoWithAReader(const TempDir& dir, const std::string& name) {
  OutputTarget target = MakeFifo(dir, name);
  if (!target.path.empty()) target.reader = std::make_shared<FifoReader>(target.path);
  return target;
}

// A null device node of the test's own where it may make one (as root), so that a fault can never
// replace the system's /dev/null; otherwise /dev/null itself, which such a user cannot replace.
OutputTarget NullDevice(const TempDir& dir, const std::string& name) {
  const std::string node = dir.File(name);
  const bool made = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  return {made ? node : "/dev/null", "", std::nullopt, nullptr};
}

OutputTarget Folder(const TempDir& dir, const std::string& name) {
  fs::create_directory(dir.File(name));
  return {dir.File(name), "", std::nullopt, nullptr};
}

OutputTarget SymlinkLoop(const TempDir& dir, const std::string& name) {
  fs::create_symlink("loop-" + name, dir.File(name));
  fs::create_symlink(name, dir.File("loop-" + name));
  return {dir.File(name), "", std::nullopt, nullptr};
}

OutputTarget Socket(const TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return {};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool bound =
      fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  if (!bound) return {};
  return {path, "", std::nullopt, nullptr};
}

// Device number 0:0, which no disk has: should a fault write to it, the write fails.
OutputTarget BlockDevice(const TempDir& dir, const std::string& name) {
  const std::string node = dir.File(name);
  if (::mknod(node.c_str(), S_IFBLK | 0600, makedev(0, 0)) != 0) return {};
  return {node, "", std::nullopt, nullptr};
}

// In a folder everyone may write to and only owners may delete from (as /tmp), a link that
// another user made, to a file of ours: the system follows it for that user or the folder's
// owner only, so that nobody can lead another's write to a file of their choosing.
OutputTarget SymlinkOfAnotherUserInASharedFolder(const TempDir& dir, const std::string& name) {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() != 0 || ::chmod(dir.Path().c_str(), 01777) != 0) return {};
  WriteFile(dir.File("kept-" + name), kEarlierContent);
  fs::create_symlink("kept-" + name, dir.File(name));
  if (::lchown(dir.File(name).c_str(), kNobody, kNobody) != 0) return {};
  return {dir.File(name), dir.File("kept-" + name), std::string(kEarlierContent), nullptr};
}

}  // namespace

const std::vector<OutputTargetKind>& OutputTargetKinds() {
  using T = fs::file_type;
  static const std::vector<OutputTargetKind> kinds = {
      {"Missing", Missing, T::regular, ""},
      {"RegularFile", RegularFile, T::regular, ""},
      {"SymlinkToARegularFile", SymlinkToARegularFile, T::symlink, ""},
      {"ChainOfSymlinks", ChainOfSymlinks, T::symlink, ""},
      {"DanglingSymlink", DanglingSymlink, T::symlink, ""},
      {"FifoWithAReader", FifoWithAReader, T::fifo, ""},
      {"FifoWithoutAReader", MakeFifo, T::fifo, "no program reads it"},
      {"NullDevice", NullDevice, T::character, ""},
      {"Folder", Folder, T::directory, "it is a folder"},
      {"SymlinkLoop", SymlinkLoop, T::symlink, "Too many levels of symbolic links"},
      {"Socket", Socket, T::socket, "it is a socket"},
      {"BlockDevice", BlockDevice, T::block, "it is a block device"},
      {"SymlinkOfAnotherUserInASharedFolder", SymlinkOfAnotherUserInASharedFolder, T::symlink,
       "Permission denied"},
  };
  return kinds;
}

std::optional<std::string> HeldNow(const OutputTarget& target) {
  if (target.leadsTo.empty() || !fs::is_regular_file(fs::symlink_status(target.leadsTo)))
    return std::nullopt;
  return ReadFile(target.leadsTo);
}

std::vector<std::string> PartFilesIn(const std::string& folder) {
  std::vector<std::string> parts;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().find(".~part") != std::string::npos)
      parts.push_back(entry.path().string());
  }
  return parts;
}

}  // namespace morvik::testing
