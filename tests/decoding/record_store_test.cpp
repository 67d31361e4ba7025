// The store of decoded records: slots from 1, RecordCount of them in use, never cleared; each slot
// keeps a frame's field bytes, time and heading, and its values are computed when asked for.
#include "decoding/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "decoding/frame_state.h"
#include "support/frame_builder.h"
#include "support/record_builder.h"

namespace morvik::testing {
namespace {

void ExpectEmpty(const RecordStore& store, std::int64_t n) {
  const TelemetryRecord record = store.Record(n);
  EXPECT_TRUE(record.timestamp.Empty()) << "slot " << n;
  EXPECT_EQ(store.Timestamp(n), "") << "slot " << n;
  for (int c = 0; c < kRecordValueCount; ++c) {
    EXPECT_EQ(record.values[c], 0.0) << "slot " << n << " value " << c;
    EXPECT_EQ(store.Value(n, c), 0.0) << "slot " << n << " value " << c;
  }
}

// A frame whose sequence number (channel 6) and free heap (channel 5) tell it apart.
TelemetryFrame Numbered(std::int64_t n) {
  return TelemetryFrame().Raw(6, n % 65536).Raw(5, 1000 + n);
}

TEST(RecordStoreTest, StartsWithoutRecordsAndEverySlotEmpty) {
  RecordStore store;
  EXPECT_EQ(store.RecordCount(), 0);
  ExpectEmpty(store, 1);
  ExpectEmpty(store, 10000);
}

TEST(RecordStoreTest, AppendRaisesTheCountAndWritesTheNextSlot) {
  RecordStore store;
  AppendRecord(store, "2019-03-01 10:00:00", Numbered(100), 12.5);
  AppendRecord(store, "2019-03-01 10:00:10", Numbered(200), 270.0);
  EXPECT_EQ(store.RecordCount(), 2);
  EXPECT_EQ(store.Record(1).timestamp.View(), "2019-03-01 10:00:00");
  EXPECT_EQ(store.Timestamp(2), "2019-03-01 10:00:10");
  EXPECT_EQ(store.Record(1).values[6], 100.0);
  EXPECT_EQ(store.Value(2, 6), 200.0);
  EXPECT_EQ(store.Value(2, 5), 1200.0);
  // The heading is the one the record was given, not one computed from its own fields.
  EXPECT_EQ(store.Record(1).values[kHeadingChannel], 12.5);
  EXPECT_EQ(store.Value(2, kHeadingChannel), 270.0);
  ExpectEmpty(store, 3);
}

TEST(RecordStoreTest, ForgettingKeepsTheSlotsForTheNextLoadToOverwrite) {
  RecordStore store;
  AppendRecord(store, "first load 1", TelemetryFrame().Raw(6, 1).Raw(22, 20), 1.0);
  AppendRecord(store, "first load 2", TelemetryFrame().Raw(6, 2).Raw(22, 40), 2.0);
  AppendRecord(store, "first load 3", TelemetryFrame().Raw(6, 3).Raw(22, 60), 3.0);

  store.Forget();
  EXPECT_EQ(store.RecordCount(), 0);
  EXPECT_EQ(store.Timestamp(2), "first load 2");
  EXPECT_EQ(store.Value(2, 6), 2.0);

  // The reused slot holds the new record whole: nothing of the record it replaced shows through.
  AppendRecord(store, "second load 1", TelemetryFrame().Raw(6, 9), 90.0);
  EXPECT_EQ(store.RecordCount(), 1);
  EXPECT_EQ(store.Timestamp(1), "second load 1");
  EXPECT_EQ(store.Value(1, 6), 9.0);
  EXPECT_EQ(store.Value(1, 22), 0.0);
  EXPECT_EQ(store.Value(1, kFieldMagnitudeChannel), 0.0);
  EXPECT_EQ(store.Value(1, kHeadingChannel), 90.0);

  EXPECT_EQ(store.Timestamp(2), "first load 2");
  EXPECT_EQ(store.Timestamp(3), "first load 3");
  EXPECT_EQ(store.Value(3, 22), 3.0);
  EXPECT_EQ(store.Value(3, kHeadingChannel), 3.0);
}

TEST(RecordStoreTest, TimestampKeepsTwentyThreeCharacters) {
  RecordStore store;
  AppendRecord(store, "2026-03-14 10:21:00 UTC");
  AppendRecord(store, "");
  EXPECT_EQ(store.Timestamp(1), "2026-03-14 10:21:00 UTC");
  EXPECT_EQ(store.Record(1).timestamp.View(), "2026-03-14 10:21:00 UTC");
  EXPECT_EQ(store.Timestamp(2), "");
}

// Slots live in blocks; records on both sides of a block's end, and slots reused there after a
// Forget, keep their own contents.
TEST(RecordStoreTest, HoldsRecordsAcrossManyBlocks) {
  RecordStore store;
  constexpr std::int64_t kCount = 40001;
  for (std::int64_t n = 1; n <= kCount; ++n) {
    AppendRecord(store, "t" + std::to_string(n), Numbered(n), static_cast<double>(n));
  }
  ASSERT_EQ(store.RecordCount(), kCount);
  for (std::int64_t n = 1; n <= kCount; ++n) {
    ASSERT_EQ(store.Value(n, 5), static_cast<double>(1000 + n)) << n;
    ASSERT_EQ(store.Value(n, kHeadingChannel), static_cast<double>(n)) << n;
    ASSERT_EQ(store.Timestamp(n), "t" + std::to_string(n)) << n;
  }
  ExpectEmpty(store, kCount + 1);

  store.Forget();
  for (std::int64_t n = 1; n <= kCount - 1; ++n) {
    AppendRecord(store, "u", Numbered(kCount + n));
  }
  for (std::int64_t n = 1; n <= kCount - 1; ++n) {
    ASSERT_EQ(store.Value(n, 5), static_cast<double>(1000 + kCount + n)) << n;
  }
  EXPECT_EQ(store.Value(kCount, 5), static_cast<double>(1000 + kCount));
}

// ---- The frames of the records ----------------------------------------------------------------

// The frame as VisitFrame hands it over, in one piece.
Bytes FrameOf(const RecordStore& store, std::int64_t n) {
  Bytes bytes;
  store.VisitFrame(n, [&bytes](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

// A record keeps its whole frame for the telemetry dump, shorter or longer than the fields reach;
// the part beyond the fields is let go with the records.
TEST(RecordStoreFramesTest, KeepEveryFrameFromItsFirstAddressByteToItsLastByte) {
  std::vector<Bytes> frames;
  for (const std::size_t length : {0u, 1u, 59u, 128u, 129u, 130u, 200u, 511u}) {
    Bytes frame(length);
    for (std::size_t i = 0; i < length; ++i) frame[i] = static_cast<std::uint8_t>(length + i);
    frames.push_back(frame);
  }
  RecordStore store;
  for (int round = 0; round < 2; ++round) {
    store.Forget();
    EXPECT_EQ(store.FrameBytes(), 0u);
    std::size_t total = 0;
    for (const Bytes& frame : frames) {
      AppendRecord(store, "t", frame);
      total += frame.size();
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(FrameOf(store, static_cast<std::int64_t>(i) + 1), frames[i]) << frames[i].size();
    }
    EXPECT_EQ(store.FrameBytes(), total);
    std::reverse(frames.begin(), frames.end());
  }
}

// ---- Values computed on demand ----------------------------------------------------------------

// A channel's value as the decoder computed it when every record kept its 44 values: the field
// read from the frame buffer at its index, then scaled.
double ValueFromBuffer(const ChannelDefinition& definition, const FrameBuffer& buffer) {
  double raw = 0.0;
  switch (definition.source) {
    case ChannelSource::kByte:
      raw = buffer[definition.index];
      break;
    case ChannelSource::kU16:
      raw = GetU16(buffer, definition.index);
      break;
    case ChannelSource::kS16:
      raw = GetS16(buffer, definition.index);
      break;
    case ChannelSource::kU24:
      raw = GetU24(buffer, definition.index);
      break;
    case ChannelSource::kU32:
      raw = GetU32(buffer, definition.index);
      break;
    case ChannelSource::kS32:
      raw = GetS32(buffer, definition.index);
      break;
    default:
      ADD_FAILURE() << "no frame field";
  }
  return raw * definition.scaling.multiply / definition.scaling.divide + definition.scaling.add;
}

TEST(RecordStoreValuesTest, EqualTheValuesReadFromTheFrameBuffer) {
  std::mt19937 random(20260314);
  std::uniform_int_distribution<int> byte(0, 255);
  RecordStore store;
  std::vector<FrameBuffer> buffers;
  constexpr int kRecords = 500;
  for (int n = 1; n <= kRecords; ++n) {
    Bytes ax25(kLastFieldIndex - 1);
    for (std::uint8_t& b : ax25) b = static_cast<std::uint8_t>(byte(random));
    FrameState frame;
    frame.TakeAx25Frame(ax25);
    buffers.push_back(frame.Buffer());
    store.Append(frame, n * 0.5);
  }
  for (int n = 1; n <= kRecords; ++n) {
    const FrameBuffer& buffer = buffers[static_cast<std::size_t>(n - 1)];
    const TelemetryRecord record = store.Record(n);
    for (int c = 0; c < kFrameFieldChannelCount; ++c) {
      const double expected = ValueFromBuffer(kChannelTable[c], buffer);
      ASSERT_EQ(record.values[c], expected) << "record " << n << " channel " << c;
      ASSERT_EQ(store.Value(n, c), expected) << "record " << n << " channel " << c;
    }
    const double x = record.values[kMagnetometerXChannel];
    const double y = record.values[kMagnetometerXChannel + 1];
    const double z = record.values[kMagnetometerXChannel + 2];
    const double magnitude = std::sqrt(x * x + y * y + z * z);
    ASSERT_EQ(record.values[kFieldMagnitudeChannel], magnitude) << n;
    ASSERT_EQ(store.Value(n, kFieldMagnitudeChannel), magnitude) << n;
    ASSERT_EQ(record.values[kHeadingChannel], n * 0.5) << n;
    for (const int c : {42, 43}) {
      ASSERT_EQ(record.values[c], 0.0) << n;
      ASSERT_EQ(store.Value(n, c), 0.0) << n;
    }
  }
}

}  // namespace
}  // namespace morvik::testing
