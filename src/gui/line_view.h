// A read-only view of a long text, line by line, that asks its source only for the lines it
// paints: a log of a million lines costs no more to show than one of a hundred, and nothing of it
// is copied into the widget. Both scroll bars; the horizontal one grows with the widest line
// painted so far.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace morvik::gui {

class LineView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Line i (0-based) of the text: 8-bit text without its line end.
  using Source = std::function<std::string(std::int64_t)>;

  explicit LineView(QWidget* parent = nullptr);

  void SetSource(Source source);
  void SetTextColour(const QColor& colour);
  void SetBackgroundColour(const QColor& colour);
  // The first lines (a ruler, a header) stay at the top while the others scroll under them.
  void SetPinnedLines(int count);

  // The text changed: its line count and its size in bytes now. Repaints only when they changed;
  // a text that shrank is shown from its top again.
  void ContentChanged(std::int64_t lineCount, std::uint64_t size);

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

  Source source_;
  QColor textColour_{Qt::black};
  std::int64_t lineCount_ = 0;
  std::uint64_t size_ = 0;
  int widestLine_ = 0;  // pixels
  int pinned_ = 0;
};

}  // namespace morvik::gui
