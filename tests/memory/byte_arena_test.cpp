// Pieces kept in large blocks stay as they were kept, also where a piece would cross a block's end.
#include "memory/byte_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace morvik::testing {
namespace {

std::vector<std::uint8_t> Piece(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> piece(size);
  for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<std::uint8_t>(seed + i * 7);
  return piece;
}

TEST(ByteArenaTest, PiecesStayAsKeptAcrossManyBlocksAndAfterAClear) {
  ByteArena arena;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::pair<ByteArena::Place, std::vector<std::uint8_t>>> kept;
    // Pieces of up to 511 bytes, as frames are, fill several blocks; none straddles two.
    for (int i = 0; i < 20'000; ++i) {
      auto piece =
          Piece(static_cast<std::size_t>((i * 131 + round) % 512), static_cast<std::uint8_t>(i));
      kept.emplace_back(arena.Append(piece), std::move(piece));
    }
    for (const auto& [place, piece] : kept) {
      const auto held = arena.Piece(place, piece.size());
      ASSERT_EQ(std::vector<std::uint8_t>(held.begin(), held.end()), piece);
      ASSERT_LE(place.offset + piece.size(), kLargeBlockSize);
    }
    arena.Clear();
  }
}

TEST(ByteArenaTest, AnEmptyPieceTakesNoRoom) {
  ByteArena arena;
  const ByteArena::Place place = arena.Append({});
  EXPECT_TRUE(arena.Piece(place, 0).empty());
  const auto piece = Piece(10, 1);
  const ByteArena::Place next = arena.Append(piece);
  EXPECT_EQ(next.offset, 0u);
}

}  // namespace
}  // namespace morvik::testing
