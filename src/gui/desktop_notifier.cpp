#include "gui/desktop_notifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <utility>

#include "gui/program_icon.h"
#include "gui/qt_text.h"
#include "text/program_info.h"

namespace morvik::gui {

namespace {

// The freedesktop.org notification service on the session bus (its interface of version 1.2).
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr uchar kCriticalUrgency = 2;
constexpr int kNeverExpires = 0;

}  // namespace

DbusNotifier::DbusNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

void DbusNotifier::Notify(const QString& summary, const QString& body) {
  if (!bus_) bus_ = QDBusConnection::sessionBus();
  if (!bus_->isConnected()) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                     QLatin1String(kInterface), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kCriticalUrgency));
  hints.insert(QStringLiteral("desktop-entry"), QLatin1String(kDesktopId));
  call << FromCore(kApplicationTitle) << 0u << QLatin1String(kDesktopId) << summary << body
       << QStringList() << hints << kNeverExpires;
  // Sent without waiting for the answer: the window never waits on the desktop.
  bus_->send(call);
}

}  // namespace morvik::gui
