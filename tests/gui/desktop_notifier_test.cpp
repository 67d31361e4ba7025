// Notifications reach org.freedesktop.Notifications with the arguments its interface takes: a fake
// notification service on a bus of the test's own, started with dbus-daemon.
#include "gui/desktop_notifier.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <vector>

namespace morvik::gui::testing {
namespace {

// The service's one method that matters; it records every call.
class FakeNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Call {
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QVariantMap hints;
    int expireTimeout;
  };
  std::vector<Call> calls;

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
              const QString& summary, const QString& body, const QStringList& /*actions*/,
              const QVariantMap& hints, int expireTimeout) {
    calls.push_back({appName, replacesId, appIcon, summary, body, hints, expireTimeout});
    return static_cast<uint>(calls.size());
  }
};

// A bus that only this test uses, gone with it.
class PrivateBus {
 public:
  PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !folder_.isValid()) return;
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(
        QStringLiteral(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(folder_.path())
            .toUtf8());
    file.close();
    daemon_.start(daemon, {QStringLiteral("--config-file=") + config,
                           QStringLiteral("--print-address=1"), QStringLiteral("--nofork")});
    if (!daemon_.waitForStarted(5000)) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("window"));
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  bool Ready() const { return !address_.isEmpty(); }
  QDBusConnection Connect(const QString& name) const {
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
};

TEST(DbusNotifier, ACriticalNoticeNamedAfterTheProgramReachesTheService) {
  PrivateBus bus;
  if (!bus.Ready()) GTEST_SKIP() << "no dbus-daemon to run a bus of the test's own";
  QDBusConnection service = bus.Connect(QStringLiteral("service"));
  FakeNotificationService fake;
  ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                     QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

  DbusNotifier notifier(bus.Connect(QStringLiteral("window")));
  notifier.Notify(QStringLiteral("Red value: CPU temp"),
                  QStringLiteral("CPU temp 27.40 C at 2026-03-14 10:30:00 UTC (#288)"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.calls.empty(); }, 10000));
  const FakeNotificationService::Call& call = fake.calls.front();
  EXPECT_EQ(call.appName, "Morvik-1 telemetry decoder");
  EXPECT_EQ(call.replacesId, 0u);
  EXPECT_EQ(call.appIcon, "io.github.morvik1.MorvikDecoder");
  EXPECT_EQ(call.summary, "Red value: CPU temp");
  EXPECT_EQ(call.body, "CPU temp 27.40 C at 2026-03-14 10:30:00 UTC (#288)");
  EXPECT_EQ(call.hints.value(QStringLiteral("urgency")).toInt(), 2);  // critical: it stays
  EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(),
            "io.github.morvik1.MorvikDecoder");
  EXPECT_EQ(call.expireTimeout, 0);
}

TEST(DbusNotifier, ADesktopWithoutTheServiceOrABusShowsNothingAndGoesOn) {
  PrivateBus bus;
  if (!bus.Ready()) GTEST_SKIP() << "no dbus-daemon to run a bus of the test's own";
  DbusNotifier withoutService(bus.Connect(QStringLiteral("window")));
  withoutService.Notify(QStringLiteral("Red value: CPU temp"), QString());
  DbusNotifier withoutBus(QDBusConnection(QStringLiteral("no such connection")));
  withoutBus.Notify(QStringLiteral("Red value: CPU temp"), QString());
  QTest::qWait(100);
}

}  // namespace
}  // namespace morvik::gui::testing

#include "desktop_notifier_test.moc"
