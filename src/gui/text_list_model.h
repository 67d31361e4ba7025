// A list of the core's texts for a QListView, read from a row source of the window model (or a
// list of it): the view asks only for the rows it shows, so a list of any length costs no more
// than its visible rows, and nothing of it is copied into the widget.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <string>

namespace morvik::gui {

class TextListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  struct Source {
    std::function<std::int64_t()> rowCount;
    std::function<std::string(std::int64_t)> row;  // row i as the core lists it, 8-bit text
  };

  explicit TextListModel(Source source, QObject* parent = nullptr);

  // The list changed: its length is taken again and the rows shown are asked for anew.
  void Reset();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  Source source_;
  int rows_ = 0;
};

}  // namespace morvik::gui
