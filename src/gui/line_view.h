// A read-only view of a long text, line by line, that asks its source only for the lines it
// paints: a log of a million lines costs no more to show than one of a hundred, and nothing of it
// is copied into the widget. Both scroll bars; the horizontal one grows with the widest line
// painted so far.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <algorithm>
#include <cstdint>

#include "gui/rendered_revision.h"
#include "view/text_source.h"

namespace morvik::gui {

class LineView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit LineView(QWidget* parent = nullptr);

  // The text shown, which lives as long as the view shows it.
  void SetSource(const TextSource* source);
  void SetBackgroundColour(const QColor& colour);
  // The first lines (a ruler, a header) stay at the top while the others scroll under them.
  void SetPinnedLines(int count);

  // Once the text's revision moved: its line count and size are taken again and the lines in
  // sight painted anew; a text that shrank is shown from its top again.
  void Render();

  std::int64_t LineCount() const { return lineCount_; }
  // The first line shown below the pinned ones.
  std::int64_t FirstVisibleLine() const;
  int VisibleLineCount() const;
  void ScrollToLine(std::int64_t line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int LineHeight() const;
  std::int64_t PinnedShown() const { return std::min<std::int64_t>(pinned_, lineCount_); }
  void UpdateScrollBars();

  const TextSource* source_ = nullptr;
  RenderedRevision rendered_;
  std::int64_t lineCount_ = 0;
  std::size_t size_ = 0;
  int widestLine_ = 0;  // pixels
  int pinned_ = 0;
};

}  // namespace morvik::gui
