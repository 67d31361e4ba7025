// "Help", "User Guide" (F1): the user guide that comes with the program, shown inside it as a
// rendered document with its pictures. Non-modal; the main window keeps one and raises it when it
// is asked for again. The guide's links to its own sections scroll to them; links to the web
// open in the desktop's browser.
#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace morvik::gui {

class UserGuide : public QWidget {
  Q_OBJECT

 public:
  explicit UserGuide(QWidget* parent = nullptr);

  QTextBrowser* Browser() const { return browser_; }
  // Scrolls to the section whose heading makes the anchor ("#limits-and-alarms"), as the guide's
  // links name them; false when there is none.
  bool ShowSection(const QString& anchor);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FollowLink(const QUrl& url);

  QTextBrowser* browser_ = nullptr;
};

// The anchor of a heading as the guide's links write it: lower case, punctuation dropped, blanks
// as hyphens ("Limits and alarms" gives "limits-and-alarms").
QString HeadingAnchor(const QString& heading);

}  // namespace morvik::gui
