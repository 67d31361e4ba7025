// RecordCounter ("#3 / 25"), which is also the "go to record or time" field: a click or Ctrl+G
// lets the user type a record number or a time; Enter asks to go there, Escape or leaving the
// field gives the counter back.
#pragma once

#include <QLineEdit>

namespace morvik::gui {

class RecordCounterField : public QLineEdit {
  Q_OBJECT

 public:
  explicit RecordCounterField(QWidget* parent = nullptr);

  // True while the user types into the field: the counter's text is not shown then.
  bool Editing() const { return editing_; }
  // Opens the field for typing, with the given record number selected.
  void BeginEditing();

 signals:
  void GoToRequested(const QString& typed);
  // Typing ended: the field shows the counter again.
  void EditingEnded();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void EndEditing();

  bool editing_ = false;
};

}  // namespace morvik::gui
