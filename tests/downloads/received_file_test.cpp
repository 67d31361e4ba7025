// A file as far as its fragments have arrived: the same bytes as the filled file the reassembly
// writes, the missing ranges, and taking frames as they come.
#include "downloads/received_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "downloads/fragments_by_file.h"
#include "downloads/reassembly.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// FilledFile spells this id out in the name 0A1F_filled.bin, so the two have to change together.
constexpr std::uint16_t kFileId = 0x0A1F;

// The i / 192 term keeps fragments apart: byte 0 is 1, byte 192 is 1344 + 1 + 1 = 1346, stored as
// 66, and byte 384 is 131. With i * 7 alone the pattern would repeat every four fragments, and a
// fragment put in the wrong place could go unnoticed.
Bytes Content(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 192 + 1);
  return bytes;
}

std::string Text(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class ReceivedFileTest : public ::testing::Test {
 protected:
  void Store(const std::vector<Bytes>& frames) {
    for (const Bytes& frame : frames) store.Append(frame);
  }

  ReceivedFile Received(std::uint32_t size) {
    ReceivedFile file(FileId{kFileId}, size);
    file.Take(store);
    return file;
  }

  // The filled file the reassembly writes for the same store.
  std::string FilledFile(std::uint32_t size) {
    // A new Reassembly for each call carries nothing over from an earlier store, and the result is
    // read back from disk, so the tests compare with what was really written.
    Reassembly reassembly;
    QuietProgress progress;
    reassembly.Assemble({FileId{kFileId}, "pic.bmp", size}, FragmentsByFile(store), folder,
                        progress);
    reassembly.WriteFilledFile(folder);
    return ReadFile(folder + "0A1F_filled.bin");
  }

  TempDir dir;
  // Initialised from dir, so it has to stay declared after it. The slash at the end is needed
  // because FilledFile appends the file name directly.
  std::string folder = dir.Path() + "/files/";
  FragmentStore store;
};

TEST_F(ReceivedFileTest, MissingFragmentsAreGapsOfTheirBytes) {
  const Bytes content = Content(7734);  // 41 fragments, the last of 54 bytes
  Store(DownloadFrames(kFileId, "pic.bmp", content, {5, 17, 40}));

  const ReceivedFile file = Received(7734);

  // Fragment 5 covers 5 * 192 = 960 up to 1152, the end not included. Fragment 40 starts at 7680,
  // and its gap ends with the file at 7734 instead of at 7872.
  EXPECT_EQ(file.Gaps(), (std::vector<ByteRange>{{960, 1152}, {3264, 3456}, {7680, 7734}}));
  EXPECT_EQ(file.BytesMissing(), 192 + 192 + 54);
  EXPECT_EQ(file.BytesPresent(), 7734 - 438);
  EXPECT_FALSE(file.Complete());
  EXPECT_TRUE(file.AnyFragment());
  EXPECT_EQ(file.FragmentCount(), 41);
  EXPECT_TRUE(file.FragmentPresent(4));
  EXPECT_FALSE(file.FragmentPresent(5));
  EXPECT_FALSE(file.FragmentPresent(41));
  EXPECT_EQ(Text(file.Bytes()), FilledFile(7734));
}

TEST_F(ReceivedFileTest, ShortPayloadLeavesTheRestOfItsPlaceMissingAndLongOneIsCut) {
  // Fragment 0 fills 10 of its 192 bytes, which leaves the gap from 10 to 192. Fragment 1 brings
  // 300 bytes, of which 192 fit before the file ends at 384.
  Store({FragmentFrame(kFileId, 0, Bytes(10, 'A')), FragmentFrame(kFileId, 1, Bytes(300, 'B'))});

  const ReceivedFile file = Received(384);

  EXPECT_EQ(file.Gaps(), (std::vector<ByteRange>{{10, 192}}));
  EXPECT_EQ(Text(file.Bytes()), FilledFile(384));
}

// Duplicates, two payloads for one number, fragments beyond the file, headers and other files, in
// shuffled orders: always the filled file's bytes.
TEST_F(ReceivedFileTest, HoldsTheFilledFilesBytesWhateverTheOrderOfArrival) {
  const Bytes content = Content(2000);
  std::vector<Bytes> frames = DownloadFrames(kFileId, "pic.bmp", content, {3});
  // The true fragment 2 starts with 131 (0x83), so this payload and the next one lie on either
  // side of it.
  frames.push_back(FragmentFrame(kFileId, 2, Bytes(192, 0x01)));  // smaller than the true one
  frames.push_back(FragmentFrame(kFileId, 2, Bytes(192, 0xEE)));
  frames.push_back(FragmentFrame(kFileId, 4, Bytes(192, 0x00)));
  frames.push_back(FragmentFrame(kFileId, 30, Bytes(192, 0x55)));  // beyond the file
  frames.push_back(FragmentFrame(0x0B02, 6, Bytes(192, 0x66)));
  // The fixed seed repeats the same orders on each run with the same standard library, so a
  // failing round can be run again.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(frames.begin(), frames.end(), random);
    store.Clear();
    Store(frames);
    const ReceivedFile file = Received(2000);
    ASSERT_EQ(Text(file.Bytes()), FilledFile(2000)) << "round " << round;
    EXPECT_EQ(file.Gaps(), (std::vector<ByteRange>{{576, 768}}));
  }
}

TEST_F(ReceivedFileTest, TakesOnlyTheFramesAddedSinceAndSaysWhetherTheFileChanged) {
  const Bytes content = Content(1000);
  const std::vector<Bytes> frames = DownloadFrames(kFileId, "pic.bmp", content);
  ReceivedFile file(FileId{kFileId}, 1000);
  EXPECT_FALSE(file.Take(store));
  EXPECT_FALSE(file.AnyFragment());
  EXPECT_EQ(file.BytesMissing(), 1000);

  store.Append(frames[0]);  // the header
  EXPECT_FALSE(file.Take(store));
  EXPECT_FALSE(file.AnyFragment());
  // One Take after each append shows that every new fragment alone is reported as a change, in
  // contrast to the header before and the repeat after.
  for (std::size_t i = 1; i < frames.size(); ++i) {
    store.Append(frames[i]);
    EXPECT_TRUE(file.Take(store));
  }
  store.Append(frames[2]);  // a repeat changes nothing
  EXPECT_FALSE(file.Take(store));
  EXPECT_TRUE(file.Complete());
  EXPECT_EQ(Text(file.Bytes()), Text(content));
}

TEST_F(ReceivedFileTest, LargestAnnouncedSizeKeepsOnlyWhatFragmentNumbersReach) {
  Store({FragmentFrame(kFileId, 999, Bytes(192, 'Z'))});

  const ReceivedFile file = Received(0xFFFFFFFFu);

  // 1000 places of 192 bytes are held, although the announced size is 4294967295. Fragment 999
  // fills the last of them, from 191808 to 192000.
  EXPECT_EQ(file.Bytes().size(), 192000u);
  EXPECT_EQ(file.Gaps(), (std::vector<ByteRange>{{0, 191808}, {192000, 0xFFFFFFFFll}}));
  EXPECT_EQ(file.BytesPresent(), 192);
  // 4294967295 / 192 is 22369621 with 63 bytes left over, so the count is rounded up and still
  // follows the announced size.
  EXPECT_EQ(file.FragmentCount(), 22369622);
}

TEST_F(ReceivedFileTest, AnEmptyFileIsCompleteWithoutFragments) {
  const ReceivedFile file = Received(0);
  // Complete means that no byte is missing, not that something has arrived; callers need
  // AnyFragment for that.
  EXPECT_TRUE(file.Complete());
  EXPECT_FALSE(file.AnyFragment());
  EXPECT_TRUE(file.Bytes().empty());
}

}  // namespace
}  // namespace morvik::testing
