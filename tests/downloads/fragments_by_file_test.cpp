// The fragment store grouped by file ID: every frame that names a file under its ID, in store
// order, at the edges of the ID range too.
#include "downloads/fragments_by_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

using Positions = std::vector<std::size_t>;

// A store is filled with frames of mixed IDs, and FragmentsByFile, built from it afterwards, must
// list for each ID the store positions of its frames in rising order. It gives positions rather
// than frames, so they have meaning only together with that store. PositionsOf copies them into a
// vector for comparison.
Positions PositionsOf(const FragmentsByFile& fragments, std::uint16_t id) {
  const auto positions = fragments.Of(FileId{id});
  return {positions.begin(), positions.end()};
}

TEST(FragmentsByFileTest, GroupsEveryFrameThatNamesAFileUnderItsIdInStoreOrder) {
  FragmentStore store;
  Bytes endsInsideTheId = FragmentFrame(0x0A1F, 1, Bytes(10, 1));
  // The ID takes bytes 19 and 20, so 20 bytes hold half of it, while the 21 bytes kept below hold
  // it whole, without number or payload.
  endsInsideTheId.resize(20);
  Bytes endsAfterTheId = FragmentFrame(0x0A1F, 1, Bytes(10, 1));
  endsAfterTheId.resize(21);
  const std::vector<Bytes> frames = {
      FragmentFrame(0xFFFF, 3, Bytes(5, 1)),            // 0
      HeaderFragment(0x0A1F, 192, 400, {}, "pic.jpg"),  // 1
      FragmentFrame(0x0000, 0, Bytes(5, 2)),            // 2
      endsInsideTheId,                                  // 3: names no file
      FragmentFrame(0x0A1F, 2, Bytes(5, 3)),            // 4
      endsAfterTheId,                                   // 5
      FragmentFrame(0xFFFF, 3, Bytes(5, 1)),            // 6: the same frame again
      FragmentFrame(0x0A1F, 0, Bytes(5, 4)),            // 7
      FragmentFrame(0x0A20, 0, Bytes(5, 4)),            // 8
  };
  for (const Bytes& frame : frames) store.Append(frame);

  const FragmentsByFile fragments(store);

  // The same address shows that the grouping refers to the store and doesn't copy it, so the store
  // must outlive it.
  EXPECT_EQ(&fragments.Store(), &store);
  // Headers, cut frames and repeated frames count like others; position 3 is missing because its
  // ID is incomplete.
  EXPECT_EQ(PositionsOf(fragments, 0x0A1F), (Positions{1, 4, 5, 7}));
  EXPECT_EQ(PositionsOf(fragments, 0x0000), Positions{2});
  EXPECT_EQ(PositionsOf(fragments, 0xFFFF), (Positions{0, 6}));
  EXPECT_EQ(PositionsOf(fragments, 0x0A20), Positions{8});
  // IDs next to used ones have no frames and give an empty list, not an error.
  EXPECT_EQ(PositionsOf(fragments, 0x0A1E), Positions{});
  EXPECT_EQ(PositionsOf(fragments, 0xFFFE), Positions{});
}

TEST(FragmentsByFileTest, EmptyStoreHasNoFramesOfAnyId) {
  const FragmentStore store;
  const FragmentsByFile fragments(store);
  for (const std::uint16_t id : {0x0000, 0x0A1F, 0xFFFF}) {
    EXPECT_TRUE(fragments.Of(FileId{id}).empty()) << id;
  }
}

}  // namespace
}  // namespace morvik::testing
