/*
 * Turns a read-only line edit that shows a counter into an entry field and back. A click or
 * BeginEditing opens it, and Enter, Escape or loss of focus goes through EndEditing, which closes
 * it and emits EditingEnded. The typed text stays in the field until something sets it anew, so
 * the counter's text has to come from a listener of that signal.
 */
#include "gui/record_counter_field.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace morvik::gui {

namespace {

const QString kCounterTip = QStringLiteral(
    "record shown / records loaded; click (or Ctrl+G) to go to a record number or a time");
const QString kEditingTip = QStringLiteral(
    "a record number, a date and time (YYYY-MM-DD HH:MM:SS) or a time of day (HH:MM); Enter goes "
    "there, Escape cancels");

}  // namespace

RecordCounterField::RecordCounterField(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::ClickFocus);
  setToolTip(kCounterTip);
  setPlaceholderText(QStringLiteral("record or time"));
}

void RecordCounterField::BeginEditing() {
  // A second click while typing must not replace the text typed so far.
  if (editing_) return;
  editing_ = true;
  // "#120 / 300" offers 120, ready to be typed over.
  const QRegularExpressionMatch shown =
      QRegularExpression(QStringLiteral("^#(\\d+)")).match(text());
  setReadOnly(false);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setText(shown.hasMatch() ? shown.captured(1) : QString());
  setToolTip(kEditingTip);
  selectAll();
  setFocus(Qt::ShortcutFocusReason);
}

void RecordCounterField::EndEditing() {
  if (!editing_) return;
  editing_ = false;
  setReadOnly(true);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setToolTip(kCounterTip);
  emit EditingEnded();
}

void RecordCounterField::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  BeginEditing();
}

void RecordCounterField::keyPressEvent(QKeyEvent* event) {
  if (editing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Taken before EndEditing, because a listener of EditingEnded may replace the text at once.
    const QString typed = text();
    EndEditing();
    emit GoToRequested(typed);
    return;
  }
  if (editing_ && event->key() == Qt::Key_Escape) {
    EndEditing();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void RecordCounterField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // After Enter or Escape this does nothing, so EditingEnded comes once for each edit.
  EndEditing();
}

}  // namespace morvik::gui
