// The About box ("Info"): the program's title, its version line in a white framed box, the build
// line with the program's version, the program folder as a link that asks to open it, a drawing of
// the satellite and a short disclaimer. Fixed size, white, non-modal; the main window keeps one and
// raises it when "Info" is chosen again.
#pragma once

#include <QWidget>

class QLabel;

namespace morvik::gui {

class AboutBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 569;
  static constexpr int kHeight = 317;

  AboutBox(const QString& programFolder, QWidget* parent = nullptr);

  QString VersionLine() const;
  // "morvik-decoder 2.0.0, Qt 6.4.2": the program's version, as --version and the package say it.
  QString BuildLine() const;
  QString Disclaimer() const;
  // The link to the program folder, as if the user clicked it: tells ProgramFolderClicked.
  void OpenProgramFolder();

 signals:
  void ProgramFolderClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString programFolder_;
  QLabel* version_ = nullptr;
  QLabel* build_ = nullptr;
  QLabel* folder_ = nullptr;
  QLabel* disclaimer_ = nullptr;
};

}  // namespace morvik::gui
