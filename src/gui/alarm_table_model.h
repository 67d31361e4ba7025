// The alarm list for a QTableView: time, channel, value and the bound crossed of each alarm, its
// records and level as the row's tooltip, its text in the colour of its level. The view asks only
// for the rows it shows, and the rows are read from the list the session keeps: a year of alarms
// costs no more than the rows in sight.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <vector>

#include "gui/rendered_revision.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik::gui {

class AlarmTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTime, kChannel, kValue, kCrossed, kColumnCount };

  explicit AlarmTableModel(const NumberFormat& format, QObject* parent = nullptr);

  // Brings the rows up to the list once its rows' revision moved: while the list was not started
  // over since the rows were shown, its new alarms are added and the episodes that may have grown
  // are asked for again; otherwise every row is taken anew.
  void Show(const AlarmsView& alarms);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  // The alarm of row; none for a row the list no longer holds.
  std::optional<Alarm> AlarmAt(int row) const;
  // Among the rows from index from on, those whose alarm reaches the last record the list took:
  // the episodes that the next records may go on.
  void FindOpenRows(int from, std::int64_t recordsTaken);

  NumberFormat format_;
  const RowSource<Alarm>* list_ = nullptr;
  std::optional<std::uint64_t> starts_;  // of the list whose rows are shown
  RenderedRevision rendered_;
  int rows_ = 0;
  std::vector<int> openRows_;
};

}  // namespace morvik::gui
