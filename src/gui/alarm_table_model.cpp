#include "gui/alarm_table_model.h"

#include <QBrush>
#include <algorithm>
#include <limits>

#include "gui/qt_text.h"
#include "view/alarm_lines.h"

namespace morvik::gui {

namespace {

int RowsOf(const AlarmList* list) {
  if (list == nullptr) return 0;
  return static_cast<int>(
      std::min<std::size_t>(list->Alarms().size(), std::numeric_limits<int>::max()));
}

Rgb ColourOf(AlarmLevel level) {
  return level == AlarmLevel::kRed ? kRedValueText : kAmberValueText;
}

}  // namespace

AlarmTableModel::AlarmTableModel(const NumberFormat& format, QObject* parent)
    : QAbstractTableModel(parent), format_(format) {}

void AlarmTableModel::Show(const AlarmsView& alarms) {
  if (anyShown_ && alarms.list == list_ && alarms.changes == changes_) return;
  const int rows = RowsOf(alarms.list);
  // The list counts each of its changes: a single change since the rows were shown that took new
  // records is an update, which adds alarms and lets the open episodes grow but touches no other
  // alarm. A load or a reload of the limits clears the list first, which is a change of its own.
  const bool update = anyShown_ && alarms.list != nullptr && alarms.list == list_ &&
                      alarms.changes == changes_ + 1 &&
                      alarms.list->RecordsTaken() > recordsTaken_ && rows >= rows_;
  changes_ = alarms.changes;
  anyShown_ = true;
  if (!update) {
    beginResetModel();
    list_ = alarms.list;
    rows_ = rows;
    endResetModel();
    recordsTaken_ = list_ != nullptr ? list_->RecordsTaken() : 0;
    openRows_.clear();
    FindOpenRows(0);
    return;
  }
  for (const int row : openRows_) emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  const int shownBefore = rows_;
  if (rows > rows_) {
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  }
  recordsTaken_ = list_->RecordsTaken();
  const std::vector<Alarm>& list = list_->Alarms();
  std::erase_if(openRows_,
                [&](int row) { return list[static_cast<std::size_t>(row)].last != recordsTaken_; });
  FindOpenRows(static_cast<std::size_t>(shownBefore));
}

void AlarmTableModel::FindOpenRows(std::size_t from) {
  if (list_ == nullptr) return;
  const std::vector<Alarm>& list = list_->Alarms();
  for (std::size_t row = from; row < static_cast<std::size_t>(rows_); ++row) {
    if (list[row].last == recordsTaken_) openRows_.push_back(static_cast<int>(row));
  }
}

const Alarm* AlarmTableModel::AlarmAt(int row) const {
  if (list_ == nullptr || row < 0 || row >= rows_ ||
      static_cast<std::size_t>(row) >= list_->Alarms().size()) {
    return nullptr;
  }
  return &list_->Alarms()[static_cast<std::size_t>(row)];
}

int AlarmTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int AlarmTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant AlarmTableModel::data(const QModelIndex& index, int role) const {
  const Alarm* alarm = AlarmAt(index.row());
  if (alarm == nullptr) return {};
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
      return QStringLiteral("time");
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
