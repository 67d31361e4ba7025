#include "gui/user_guide.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/qt_text.h"
#include "text/program_info.h"

// The guide's resource sits in the window's static library: asked for here, it is linked in.
static void LoadGuideResource() {
  Q_INIT_RESOURCE(user_guide);
}

namespace morvik::gui {

namespace {

// The guide and its pictures, as the build put them into the program.
constexpr const char* kGuidePath = ":/docs/user-guide.md";
constexpr const char* kGuideFolder = ":/docs";
constexpr int kWidth = 820;
constexpr int kHeight = 700;
constexpr int kScreenMargin = 60;

}  // namespace

QString HeadingAnchor(const QString& heading) {
  QString anchor;
  for (const QChar c : heading.trimmed().toLower()) {
    if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
      anchor += c;
    else if (c.isSpace())
      anchor += QLatin1Char('-');
  }
  return anchor;
}

UserGuide::UserGuide(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("UserGuide"));
  setWindowTitle(FromCore(kApplicationTitle) + QStringLiteral(": user guide"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("UserGuideText"));
  browser_->setOpenLinks(false);
  LoadGuideResource();
  browser_->setSearchPaths({QLatin1String(kGuideFolder)});
  connect(browser_, &QTextBrowser::anchorClicked, this, &UserGuide::FollowLink);
  QFile guide{QLatin1String(kGuidePath)};
  if (guide.open(QIODevice::ReadOnly)) {
    browser_->setMarkdown(QString::fromUtf8(guide.readAll()));
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);

  QSize size(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    size = size.boundedTo(available.size() - QSize(kScreenMargin, kScreenMargin));
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
  } else {
    resize(size);
  }
}

bool UserGuide::ShowSection(const QString& anchor) {
  const QString wanted = anchor.startsWith(QLatin1Char('#')) ? anchor.mid(1) : anchor;
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || HeadingAnchor(block.text()) != wanted) continue;
    const QRectF place = browser_->document()->documentLayout()->blockBoundingRect(block);
    browser_->verticalScrollBar()->setValue(static_cast<int>(place.top()));
    return true;
  }
  return false;
}

void UserGuide::FollowLink(const QUrl& url) {
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
      url.scheme() == QLatin1String("mailto")) {
    QDesktopServices::openUrl(url);
    return;
  }
  if (url.hasFragment()) ShowSection(url.fragment());
}

void UserGuide::keyPressEvent(QKeyEvent* event) {
  // Escape closes the guide, as it closes a dialog.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace morvik::gui
