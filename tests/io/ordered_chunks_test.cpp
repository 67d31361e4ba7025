// Chunks made on two threads reach the file in their order, and a failure stops both threads.
#include "io/ordered_chunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// Chunk k: its number k times over, so chunks differ in length and a swap shows.
std::string ChunkOf(std::int64_t k) {
  // The loop runs k % 50 + 1 times, so chunk 3 is "3,3,3,3," and a line feed, while chunk 999
  // stops at 50 repeats.
  std::string text;
  for (std::int64_t i = 0; i <= k % 50; ++i) text += std::to_string(k) + ",";
  return text + "\n";
}

// Asks for room for the whole chunk first, writes through the pointer it gets, then tells the text
// where the writing ended. The pointer must not pass the size asked for.
void Make(std::int64_t k, ChunkText& text) {
  const std::string chunk = ChunkOf(k);
  char* p = text.Room(chunk.size());
  for (const char c : chunk) *p++ = c;
  text.EndAt(p);
}

TEST(OrderedChunksTest, EveryChunkReachesTheFileInItsOrder) {
  // No chunk at all must still commit an empty file; the small counts cover work that ends almost
  // at once, and 1000 a long run.
  for (const std::int64_t count : {0, 1, 2, 3, 1000}) {
    TempDir folder;
    const std::string path = folder.File("chunks.txt");
    OutputFile file(path);
    ASSERT_FALSE(file.Open());
    WriteChunksInOrder(file, count, Make);
    ASSERT_FALSE(file.Commit());
    std::string expected;
    for (std::int64_t k = 0; k < count; ++k) expected += ChunkOf(k);
    EXPECT_EQ(ReadFile(path), expected) << count << " chunks";
  }
}

TEST(OrderedChunksTest, AFailureOnEitherThreadStopsTheWorkAndIsThrownHere) {
  for (const std::int64_t failing : {0, 1, 6, 7}) {
    TempDir folder;
    OutputFile file(folder.File("chunks.txt"));
    ASSERT_FALSE(file.Open());
    // Atomic, since chunks are made on more than one thread.
    std::atomic<std::int64_t> made{0};
    EXPECT_THROW(WriteChunksInOrder(file, 100,
                                    [&](std::int64_t k, ChunkText& text) {
                                      // Throws before the count goes up, so the failing chunk is
                                      // not among those made.
                                      if (k == failing) throw std::runtime_error("no room");
                                      ++made;
                                      Make(k, text);
                                    }),
                 std::runtime_error)
        << failing;
    EXPECT_LT(made.load(), 100);
  }
}

TEST(OrderedChunksTest, ATextGrowsAsFarAsItIsAskedAndKeepsWhatItHolds) {
  ChunkText text;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    // The lengths start at 0, climb by 37 to 4995 at i = 135 and drop to 32 at i = 136, so empty,
    // short and long pieces follow each other.
    const std::string piece(static_cast<std::size_t>(i * 37 % 5000),
                            static_cast<char>('a' + i % 26));
    // Room is asked for anew for each piece, and what earlier pieces wrote must survive it.
    char* p = text.Room(piece.size());
    for (const char c : piece) *p++ = c;
    text.EndAt(p);
    expected += piece;
  }
  EXPECT_EQ(text.View(), expected);
  text.Clear();
  EXPECT_TRUE(text.View().empty());
}

}  // namespace
}  // namespace morvik::testing
