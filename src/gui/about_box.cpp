#include "gui/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QUrl>

#include "gui/qt_text.h"
#include "gui/satellite_drawing.h"
#include "gui/window_style.h"
#include "text/program_info.h"

namespace morvik::gui {

namespace {

constexpr const char* kDisclaimerText =
    "This decoder is free software made by radio amateurs for radio amateurs. It shows what the "
    "recordings hold as well as it can read them, without any warranty: the decoded values are "
    "not checked against the satellite's own records and are not fit for any purpose where lives "
    "or property depend on them. Morvik-1 and its telemetry belong to their operators.";

}  // namespace

AboutBox::AboutBox(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), programFolder_(programFolder) {
  setObjectName(QStringLiteral("Info"));
  setWindowTitle(QStringLiteral("Info"));
  // CustomizeWindowHint switches off the default title bar hints, so the title and the close
  // button have to be asked for by name; minimise and maximise are not.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
  // Closing only hides the box: the object stays alive, and a pointer kept to it can show it
  // again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  auto* title = new QLabel(QStringLiteral("Morvik-1 Telemetry Decoder"), this);
  title->setObjectName(QStringLiteral("TitleLabel"));
  QFont large = PlainFont();
  large.setPixelSize(22);
  large.setBold(true);
  title->setFont(large);
  title->setGeometry(16, 14, 240, 64);
  title->setWordWrap(true);

  auto* versionFrame = new QFrame(this);
  versionFrame->setObjectName(QStringLiteral("VersionFrame"));
  versionFrame->setFrameShape(QFrame::Box);
  versionFrame->setGeometry(16, 96, 232, 40);
  version_ = new QLabel(FromCore(AboutVersionLine()), versionFrame);
  version_->setObjectName(QStringLiteral("VersionLabel"));
  version_->setAlignment(Qt::AlignCenter);
  // One pixel in from the frame on each side (232 - 2 = 230, 40 - 2 = 38), so that the label does
  // not cover the frame's line.
  version_->setGeometry(1, 1, 230, 38);

  QFont small = PlainFont();
  small.setPixelSize(10);
  QPalette grey = palette();
  grey.setColor(QPalette::WindowText, kGreyText);

  // qVersion() names the Qt library loaded at run time, which may differ from the one the program
  // was built with.
  build_ = new QLabel(QStringLiteral("%1, Qt %2")
                          .arg(FromCore(VersionText("morvik-decoder")), QLatin1String(qVersion())),
                      this);
  build_->setObjectName(QStringLiteral("BuildLabel"));
  build_->setFont(small);
  build_->setPalette(grey);
  build_->setGeometry(16, 142, 232, 16);

  // The folder where the program keeps its files; installed, it is not beside the program.
  folder_ = new QLabel(this);
  folder_->setObjectName(QStringLiteral("ProgramFolderLabel"));
  folder_->setFont(small);
  folder_->setPalette(grey);
  folder_->setWordWrap(true);
  folder_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  folder_->setTextFormat(Qt::RichText);
  // The address is URL-encoded and then HTML-escaped, the visible path only HTML-escaped: a folder
  // "a & b" reads "a%20&amp;%20b" in the link and "a &amp; b" in the text. Both go into one arg()
  // call, so that a percent sequence in the first is not taken for a place marker.
  folder_->setText(
      QStringLiteral("Program folder:<br><a href=\"%1\">%2</a>")
          .arg(QUrl::fromLocalFile(programFolder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
               programFolder.toHtmlEscaped()));
  folder_->setToolTip(
      QStringLiteral("Opens the folder of conf.ini, limits.ini, files.txt, "
                     "bad_lines.txt, files/ and captures/"));
  // Ends at 166 + 64 = 230, six pixels above the disclaimer; a path that wraps beyond this height
  // is cut off.
  folder_->setGeometry(16, 166, 232, 64);
  // QLabel opens no links by itself unless told to, so the click arrives here. The handler uses
  // programFolder_, not the address in the link.
  connect(folder_, &QLabel::linkActivated, this, [this] { OpenProgramFolder(); });

  auto* drawing = new SatelliteDrawing(this);
  drawing->move(kWidth - SatelliteDrawing::kWidth - 12, 12);

  disclaimer_ = new QLabel(QLatin1String(kDisclaimerText), this);
  disclaimer_->setObjectName(QStringLiteral("DisclaimerLabel"));
  disclaimer_->setFont(small);
  disclaimer_->setPalette(grey);
  disclaimer_->setWordWrap(true);
  disclaimer_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  disclaimer_->setGeometry(16, 236, kWidth - 32, 70);

  // Without a screen the box keeps its default position. The available geometry leaves out task
  // bars and docks, so the box is centred in the space that windows can use.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    move(available.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

QString AboutBox::VersionLine() const {
  return version_->text();
}

QString AboutBox::BuildLine() const {
  return build_->text();
}

void AboutBox::OpenProgramFolder() {
  emit ProgramFolderClicked();
}

QString AboutBox::Disclaimer() const {
  return disclaimer_->text();
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
  // Escape closes the box, as it closes a dialog.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Other keys must reach the base class, which marks the event as not handled.
  QWidget::keyPressEvent(event);
}

}  // namespace morvik::gui
