// The lock that keeps a file to one program: a second open is refused while the first holds it,
// and takes it once the lock ends.
#include "io/exclusive_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

class OpenFile {
 public:
  explicit OpenFile(const std::string& path)
      : descriptor_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Descriptor() const { return descriptor_; }
  void Close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
  }

 private:
  int descriptor_;
};

TEST(ExclusiveLock, ASecondOpenIsRefusedUntilTheLockEnds) {
  TempDir dir;
  const std::string path = dir.File("journal");
  OpenFile first(path);
  OpenFile second(path);
  {
    auto held = ExclusiveLock::Take(first.Descriptor());
    ASSERT_TRUE(std::holds_alternative<ExclusiveLock>(held));
    const auto refused = ExclusiveLock::Take(second.Descriptor());
    ASSERT_TRUE(std::holds_alternative<IoError>(refused));
    EXPECT_EQ(std::get<IoError>(refused).number, EWOULDBLOCK);
  }
  EXPECT_TRUE(std::holds_alternative<ExclusiveLock>(ExclusiveLock::Take(second.Descriptor())));
}

// The lock is the file's, not its descriptor's: closing the descriptor it was taken on keeps it.
TEST(ExclusiveLock, HoldsAfterTheFilesDescriptorIsClosed) {
  TempDir dir;
  const std::string path = dir.File("journal");
  OpenFile first(path);
  auto held = ExclusiveLock::Take(first.Descriptor());
  ASSERT_TRUE(std::holds_alternative<ExclusiveLock>(held));
  first.Close();
  OpenFile second(path);
  EXPECT_TRUE(std::holds_alternative<IoError>(ExclusiveLock::Take(second.Descriptor())));
  // Moved, it still holds; ended, it lets the next one take it.
  ExclusiveLock moved = std::move(std::get<ExclusiveLock>(held));
  EXPECT_TRUE(std::holds_alternative<IoError>(ExclusiveLock::Take(second.Descriptor())));
  { const ExclusiveLock ended = std::move(moved); }
  EXPECT_TRUE(std::holds_alternative<ExclusiveLock>(ExclusiveLock::Take(second.Descriptor())));
}

TEST(ExclusiveLock, ADescriptorThatIsNotOpenIsAnError) {
  const auto refused = ExclusiveLock::Take(-1);
  ASSERT_TRUE(std::holds_alternative<IoError>(refused));
  EXPECT_EQ(std::get<IoError>(refused).number, EBADF);
}

}  // namespace
}  // namespace morvik::testing
