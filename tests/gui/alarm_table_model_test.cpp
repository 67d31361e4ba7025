// The alarm table follows the list's rows: between two starts of the list it adds the new alarms
// and asks again only for the episodes that may have grown; a list started over is taken anew.
#include "gui/alarm_table_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <set>
#include <vector>

namespace morvik::gui {
namespace {

class AlarmRows final : public RowSource<Alarm> {
 public:
  std::int64_t Count() const override { return static_cast<std::int64_t>(alarms.size()); }
  Alarm Row(std::int64_t index) const override { return alarms[static_cast<std::size_t>(index)]; }

  std::vector<Alarm> alarms;
};

Alarm Episode(int channel, std::int64_t first, std::int64_t last) {
  Alarm alarm;
  alarm.channel = channel;
  alarm.level = AlarmLevel::kYellow;
  alarm.first = first;
  alarm.last = last;
  alarm.levelFrom = first;  // yellow from its first record, as the alarm list keeps it
  return alarm;
}

class AlarmTableModelTest : public ::testing::Test {
 protected:
  AlarmTableModelTest() { view.rows = &list; }

  // The list took records up to recordsTaken: the presenter stamps its rows, and the table is
  // shown again.
  void Show(std::int64_t recordsTaken) {
    view.recordsTaken = recordsTaken;
    list.Stamp();
    model.Show(view);
  }
  QString Records(int row) const {
    return model.index(row, AlarmTableModel::kTime).data(Qt::ToolTipRole).toString();
  }
  // The rows told changed since the spy began.
  static std::set<int> ChangedRows(const QSignalSpy& changed) {
    std::set<int> rows;
    for (const QList<QVariant>& signal : changed) {
      const auto top = signal.at(0).value<QModelIndex>().row();
      const auto bottom = signal.at(1).value<QModelIndex>().row();
      for (int row = top; row <= bottom; ++row) rows.insert(row);
    }
    return rows;
  }

  AlarmRows list;
  AlarmsView view;
  AlarmTableModel model{NumberFormat('.')};
};

TEST_F(AlarmTableModelTest, NewRecordsAddRowsAndAskOnlyForTheEpisodesThatMayHaveGrown) {
  // Records 1 to 30 taken: an episode ended at 12, one is open at 30.
  list.alarms = {Episode(16, 10, 12), Episode(16, 20, 30)};
  Show(30);
  ASSERT_EQ(model.rowCount(), 2);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  // Records 31 and 32: the open episode grows, another channel's begins.
  list.alarms[1].last = 32;
  list.alarms.push_back(Episode(9, 31, 32));
  Show(32);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(ChangedRows(changed), std::set<int>{1});
  EXPECT_EQ(Records(1), "#20 to #32, yellow");
  EXPECT_EQ(Records(2), "#31 to #32, yellow");

  // Record 33: only the second episode goes on; both might have.
  changed.clear();
  list.alarms[2].last = 33;
  Show(33);
  EXPECT_EQ(ChangedRows(changed), (std::set<int>{1, 2}));
  EXPECT_EQ(Records(2), "#31 to #33, yellow");

  // Record 34: the first episode ended at 32 and is no longer asked for.
  changed.clear();
  list.alarms[2].last = 34;
  Show(34);
  EXPECT_EQ(ChangedRows(changed), std::set<int>{2});
  EXPECT_EQ(Records(2), "#31 to #34, yellow");
  EXPECT_EQ(resets.count(), 0);
}

TEST_F(AlarmTableModelTest, AListStartedOverIsTakenAnew) {
  list.alarms = {Episode(16, 10, 12), Episode(16, 20, 30)};
  Show(30);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

  // Another load: the list starts over and grows past its old length.
  list.alarms = {Episode(3, 1, 2), Episode(4, 5, 6), Episode(5, 7, 9)};
  ++view.starts;
  Show(9);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(Records(0), "#1 to #2, yellow");

  // Shown again without a change: nothing is asked for.
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.Show(view);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(changed.count(), 0);
}

}  // namespace
}  // namespace morvik::gui
