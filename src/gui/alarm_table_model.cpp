#include "gui/alarm_table_model.h"

#include <QBrush>
#include <algorithm>
#include <limits>

#include "gui/qt_text.h"
#include "view/alarm_lines.h"

namespace morvik::gui {

namespace {

int RowsOf(const RowSource<Alarm>* list) {
  if (list == nullptr) return 0;
  // Qt counts rows in int, so a longer list is shown up to the largest int.
  return static_cast<int>(std::min<std::int64_t>(list->Count(), std::numeric_limits<int>::max()));
}

Rgb ColourOf(AlarmLevel level) {
  return level == AlarmLevel::kRed ? kRedValueText : kAmberValueText;
}

}  // namespace

AlarmTableModel::AlarmTableModel(const NumberFormat& format, QObject* parent)
    : QAbstractTableModel(parent), format_(format) {}

void AlarmTableModel::Show(const AlarmsView& alarms) {
  // The address alone is not enough: a list that was started over can still be the same object.
  const bool sameList = alarms.rows == list_ && starts_ == alarms.starts;
  if (!rendered_.Moved(alarms.rows != nullptr ? alarms.rows->Revision() : 0) && sameList) return;
  const int rows = RowsOf(alarms.rows);
  // Between two starts of the list its alarms are only added at its end and its open episodes
  // grow: only those rows change.
  if (!sameList || alarms.rows == nullptr || rows < rows_) {
    // Fewer rows than before cannot be told as an addition, so that case also resets.
    beginResetModel();
    list_ = alarms.rows;
    starts_ = alarms.starts;
    rows_ = rows;
    endResetModel();
    openRows_.clear();
    FindOpenRows(0, alarms.recordsTaken);
    return;
  }
  // Announces the rows that were open at the last Show, before the closed ones are dropped. An
  // alarm that reached record 100 then and ends at 103 now, with 105 taken, has changed and must
  // be drawn once more.
  for (const int row : openRows_) emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  const int shownBefore = rows_;
  if (rows > rows_) {
    // Both ends are inclusive: going from 5 to 8 rows inserts 5 to 7.
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  }
  // The open rows as they are now: those that went on to the last record taken stay open.
  std::erase_if(openRows_, [&](int row) { return list_->Row(row).last != alarms.recordsTaken; });
  // Only the added rows are searched; the older ones are either still in openRows_ or closed for
  // good.
  FindOpenRows(shownBefore, alarms.recordsTaken);
}

void AlarmTableModel::FindOpenRows(int from, std::int64_t recordsTaken) {
  for (int row = from; row < rows_; ++row) {
    if (list_->Row(row).last == recordsTaken) openRows_.push_back(row);
  }
}

std::optional<Alarm> AlarmTableModel::AlarmAt(int row) const {
  // The list is read live and may have been started over with fewer rows since the last Show,
  // while the view still asks for the old ones; hence both bounds.
  if (list_ == nullptr || row < 0 || row >= rows_ || row >= list_->Count()) return std::nullopt;
  return list_->Row(row);
}

int AlarmTableModel::rowCount(const QModelIndex& parent) const {
  // A table has no rows below its cells, so a valid parent gets zero.
  return parent.isValid() ? 0 : rows_;
}

int AlarmTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant AlarmTableModel::data(const QModelIndex& index, int role) const {
  const std::optional<Alarm> alarm = AlarmAt(index.row());
  if (!alarm) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const AlarmLine line = AlarmLineOf(*alarm, format_);
      switch (index.column()) {
        case kTime:
          return FromCore(line.time);
        case kChannel:
          return FromCore(line.channel);
        case kValue:
          return FromCore(line.value);
        case kCrossed:
          return FromCore(line.crossed);
        default:
          return {};
      }
    }
    case Qt::ToolTipRole: {
      const AlarmLine line = AlarmLineOf(*alarm, format_);
      return FromCore(line.records + ", " + line.level);
    }
    case Qt::ForegroundRole:
      return QBrush(ToQColor(ColourOf(alarm->level)));
    default:
      return {};
  }
}

QVariant AlarmTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kTime:
      return QStringLiteral("time (UTC)");
    case kChannel:
      return QStringLiteral("channel");
    case kValue:
      return QStringLiteral("value");
    case kCrossed:
      return QStringLiteral("bound crossed");
    default:
      return {};
  }
}

}  // namespace morvik::gui
