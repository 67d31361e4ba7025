#include "gui/gui_seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "gui/qt_text.h"
#include "text/program_info.h"

namespace morvik::gui {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// "*.kss" becomes "*.kss *.KSS"; "*.*" and "*" become "*".
QString QtPatterns(const QString& patterns) {
  QStringList out;
  for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    if (trimmed == QLatin1String("*.*") || trimmed == QLatin1String("*")) {
      out << QStringLiteral("*");
      continue;
    }
    out << trimmed;
    // Adds the upper-case form for file systems that tell case apart; a pattern that is already
    // upper case, such as "*.TXT", is not listed twice.
    if (trimmed.toUpper() != trimmed) out << trimmed.toUpper();
  }
  return out.join(QLatin1Char(' '));
}

}  // namespace

void QtMessageBoxes::Show(std::string_view title, std::string_view text, MessageIcon icon) {
  // With no active window, as during start-up, the parent is null and the box stands alone.
  QMessageBox box(ToQtIcon(icon), FromCore(title.empty() ? kApplicationTitle : title),
                  FromCore(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

QStringList QtNameFilters(std::string_view filter) {
  const QStringList parts = FromCore(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Descriptions and patterns alternate: "Kiss|*.kss|All|*.*" gives "Kiss (*.kss *.KSS)" and "All
  // (*)". A last part without a partner is dropped, so an empty filter gives none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << QStringLiteral("%1 (%2)").arg(parts[i], QtPatterns(parts[i + 1]));
  }
  return filters;
}

FileChoice QtFileDialogs::ChooseFiles(const OpenDialogSettings& settings) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(settings.multipleSelection ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
  // The descriptions carry their own patterns; the ones in brackets behind them are Qt's.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (!settings.title.empty()) dialog.setWindowTitle(FromCore(settings.title));
  // The readable filters go first, so the first of them is the one preselected below.
  QStringList filters = QtNameFilters(settings.readable);
  filters << QtNameFilters(settings.filter);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  // A start folder that no longer exists is passed over, and Qt picks the folder.
  if (!settings.startFolder.empty() &&
      QFileInfo(FromCorePath(std::string(settings.startFolder))).isDir())
    dialog.setDirectory(FromCorePath(std::string(settings.startFolder)));

  FileChoice choice;
  if (dialog.exec() != QDialog::Accepted) return choice;  // cancelled
  for (const QString& file : dialog.selectedFiles()) choice.paths.push_back(ToCorePath(file));
  choice.outcome = FileChoice::Outcome::kChosen;
  return choice;
}

void ThrottledEventPump::LetPendingEventsRun() {
  // The first call finds the clock not started and runs at once.
  if (clock_.isValid() && clock_.elapsed() < kIntervalMs) return;
  // Rendering comes first, so the repaints it asks for can be handled in the same pass.
  if (render_) render_();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Restarted after the events, so a slow pass still leaves a full interval for the work.
  clock_.start();
}

}  // namespace morvik::gui
