// A framed group with a caption in its top border, drawn in the caption's own font and colour
// (the channel groups show small grey bold captions, the chart group a larger black one).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace morvik::gui {

class FramedGroup : public QWidget {
  Q_OBJECT

 public:
  explicit FramedGroup(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  const QString& Title() const { return title_; }
  void SetTitleFont(const QFont& font);
  void SetTitleColour(const QColor& colour);
  const QColor& TitleColour() const { return titleColour_; }

  // Where the contents begin below the caption.
  int ContentTop() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  QFont titleFont_;
  QColor titleColour_{Qt::black};
};

}  // namespace morvik::gui
