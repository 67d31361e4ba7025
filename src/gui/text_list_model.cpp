#include "gui/text_list_model.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "gui/qt_text.h"

namespace morvik::gui {

TextListModel::TextListModel(Source source, QObject* parent)
    : QAbstractListModel(parent), source_(std::move(source)) {}

void TextListModel::Reset() {
  beginResetModel();
  rows_ =
      static_cast<int>(std::min<std::int64_t>(source_.rowCount(), std::numeric_limits<int>::max()));
  endResetModel();
}

int TextListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  // The list may have changed since the last Reset while the window waits to be drawn again.
  const std::int64_t row = index.row();
  if (row >= source_.rowCount()) return {};
  return FromCore(source_.row(row));
}

}  // namespace morvik::gui
