// The About box ("Info"): the program's title, its version line in a white framed box, a drawing
// of the satellite and a short disclaimer. Fixed size, white, non-modal; the main window keeps
// one and raises it when "Info" is chosen again.
#pragma once

#include <QWidget>

class QLabel;

namespace morvik::gui {

class AboutBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 569;
  static constexpr int kHeight = 317;

  explicit AboutBox(QWidget* parent = nullptr);

  QString VersionLine() const;
  QString Disclaimer() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* version_ = nullptr;
  QLabel* disclaimer_ = nullptr;
};

}  // namespace morvik::gui
