// The desktop's notifications: a notice that stays on the screen while the window may be out of
// sight.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace morvik::gui {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  virtual void Notify(const QString& summary, const QString& body) = 0;
};

// org.freedesktop.Notifications on a D-Bus bus: each notice critical, so that it stays until the
// user dismisses it, and named after the program's desktop entry. A desktop without the service,
// or without a bus, shows nothing and the window goes on.
class DbusNotifier final : public DesktopNotifier {
 public:
  // The session's bus, reached at the first notice: a window that never raises one never asks
  // for a bus.
  DbusNotifier() = default;
  explicit DbusNotifier(QDBusConnection bus);
  void Notify(const QString& summary, const QString& body) override;

 private:
  std::optional<QDBusConnection> bus_;
};

}  // namespace morvik::gui
