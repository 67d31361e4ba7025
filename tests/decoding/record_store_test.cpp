// The store of decoded records: slots from 1, RecordCount of them in use, never cleared.
#include "decoding/record_store.h"

#include <gtest/gtest.h>

#include <string>

namespace morvik::testing {
namespace {

void Fill(TelemetryRecord& record, const std::string& time, double base) {
  record.timestamp.Assign(time);
  for (int v = 0; v < kRecordValueCount; ++v) record.values[v] = base + v;
}

void ExpectEmpty(const TelemetryRecord& record) {
  EXPECT_TRUE(record.timestamp.Empty());
  for (int v = 0; v < kRecordValueCount; ++v) EXPECT_EQ(record.values[v], 0.0) << "value " << v;
}

TEST(RecordStoreTest, StartsWithoutRecordsAndEverySlotEmpty) {
  RecordStore store;
  EXPECT_EQ(store.RecordCount(), 0);
  ExpectEmpty(store.Slot(1));
  ExpectEmpty(store.Slot(10000));
}

TEST(RecordStoreTest, AppendRaisesTheCountAndNamesTheNextSlot) {
  RecordStore store;
  Fill(store.AppendSlot(), "2019-03-01 10:00:00", 100);
  Fill(store.AppendSlot(), "2019-03-01 10:00:10", 200);
  EXPECT_EQ(store.RecordCount(), 2);
  EXPECT_EQ(store.Slot(1).timestamp.View(), "2019-03-01 10:00:00");
  EXPECT_EQ(store.Slot(2).timestamp.View(), "2019-03-01 10:00:10");
  EXPECT_EQ(store.Slot(1).values[43], 143.0);
  EXPECT_EQ(store.Slot(2).values[0], 200.0);
  ExpectEmpty(store.Slot(3));
}

TEST(RecordStoreTest, ForgettingKeepsTheSlotsForTheNextLoadToOverwrite) {
  RecordStore store;
  Fill(store.AppendSlot(), "first load 1", 100);
  Fill(store.AppendSlot(), "first load 2", 200);
  Fill(store.AppendSlot(), "first load 3", 300);

  store.Forget();
  EXPECT_EQ(store.RecordCount(), 0);
  EXPECT_EQ(store.Slot(2).timestamp.View(), "first load 2");

  // The reused slot is handed out as it stands; the decoder overwrites it field by field.
  TelemetryRecord& reused = store.AppendSlot();
  EXPECT_EQ(store.RecordCount(), 1);
  EXPECT_EQ(reused.timestamp.View(), "first load 1");
  EXPECT_EQ(reused.values[5], 105.0);
  reused.timestamp.Assign("second load 1");
  reused.values[5] = -1;

  EXPECT_EQ(store.Slot(1).timestamp.View(), "second load 1");
  EXPECT_EQ(store.Slot(1).values[5], -1.0);
  EXPECT_EQ(store.Slot(2).timestamp.View(), "first load 2");
  EXPECT_EQ(store.Slot(3).timestamp.View(), "first load 3");
  EXPECT_EQ(store.Slot(3).values[43], 343.0);
  EXPECT_EQ(store.SlotsWritten(), 3);
}

TEST(RecordStoreTest, HoldsMoreThanTenThousandRecords) {
  RecordStore store;
  for (int n = 1; n <= 10001; ++n) store.AppendSlot().values[0] = n;
  EXPECT_EQ(store.RecordCount(), 10001);
  EXPECT_EQ(store.Slot(10000).values[0], 10000.0);
  EXPECT_EQ(store.Slot(10001).values[0], 10001.0);
  ExpectEmpty(store.Slot(10002));
}

}  // namespace
}  // namespace morvik::testing
