// The alarm list for a QTableView: time, channel, value and the bound crossed of each alarm, its
// records and level as the row's tooltip, its text in the colour of its level. The view asks only
// for the rows it shows, and the rows are read from the list the session keeps: a year of alarms
// costs no more than the rows in sight.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "limits/alarm_list.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik::gui {

class AlarmTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTime, kChannel, kValue, kCrossed, kColumnCount };

  explicit AlarmTableModel(const NumberFormat& format, QObject* parent = nullptr);

  // Brings the rows up to the list: when it only took new records since the rows were shown,
  // its new alarms are added and the episodes that may have grown are asked for again; otherwise
  // every row is taken anew.
  void Show(const AlarmsView& alarms);
  // The alarm of row; none for a row the list no longer holds.
  const Alarm* AlarmAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  // The rows from index from on whose alarm reached the last record the list took: the episodes
  // that the next records may go on.
  void FindOpenRows(std::size_t from);

  NumberFormat format_;
  const AlarmList* list_ = nullptr;
  int rows_ = 0;
  bool anyShown_ = false;
  std::uint64_t changes_ = 0;
  std::int64_t recordsTaken_ = 0;
  std::vector<int> openRows_;
};

}  // namespace morvik::gui
