#include "gui/folder_opener.h"

#include <QProcess>
#include <utility>

namespace morvik::gui {

XdgFolderOpener::XdgFolderOpener(QString program) : program_(std::move(program)) {}

void XdgFolderOpener::Open(const QString& folder, QObject& context, std::function<void()> failed) {
  // The process outlives a window that closes meanwhile (which is then told nothing), and goes
  // once it has ended; a file manager that xdg-open started lives on.
  auto* process = new QProcess;
  process->setProgram(program_);
  process->setArguments({folder});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, &context,
                   [failed](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) failed();  // finished tells the rest
                   });
  QObject::connect(process, &QProcess::finished, &context,
                   [failed](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0) failed();
                   });
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) process->deleteLater();
                   });
  process->start();
}

}  // namespace morvik::gui
