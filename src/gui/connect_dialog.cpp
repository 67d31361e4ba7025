/*
 * Lets the user put together the URL of a TNC link from a kind and the fields that kind needs. The
 * constructor builds a network page and a serial page, then fills them from the offered URL if it
 * parses. ShowKind turns to the page of the chosen kind, and Url reads the fields of that kind
 * back into text. The kind box, kKinds and the pages are tied together by index alone.
 */
#include "gui/connect_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <variant>

#include "gui/qt_text.h"
#include "text/link_url.h"

namespace morvik::gui {

namespace {

// The kinds in the order the dialog offers them, with the port their TNCs usually serve.
constexpr LinkKind kKinds[] = {LinkKind::kKissTcp, LinkKind::kAgw, LinkKind::kKissSerial};
constexpr int kUsualKissPort = 8001;
constexpr int kUsualAgwPort = 8000;
// The serial page's place in pages_, which follows from the order of the addWidget calls in the
// constructor.
constexpr int kSerialPage = 1;
constexpr int kSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The serial ports a TNC is usually plugged into, as the system names them now.
QStringList SerialDevices() {
  QStringList devices;
  const QDir dev(QStringLiteral("/dev"));
  // QDir::System is needed because device nodes are not regular files and would be left out of the
  // list without it.
  for (const QString& name : dev.entryList(
           {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("rfcomm*")},
           QDir::System, QDir::Name)) {
    devices << dev.filePath(name);
  }
  // These names stay with a device when its ttyUSB number changes. If the folder does not exist,
  // the list is empty and nothing is added.
  for (const QString& name : QDir(QStringLiteral("/dev/serial/by-id")).entryList(QDir::System))
    devices << QStringLiteral("/dev/serial/by-id/") + name;
  devices << QStringLiteral("/dev/ttyS0");
  return devices;
}

}  // namespace

ConnectDialog::ConnectDialog(const std::string& offeredUrl, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ConnectDialog"));
  setWindowTitle(QStringLiteral("Connect to TNC"));

  kind_ = new QComboBox;
  kind_->setObjectName(QStringLiteral("LinkKind"));
  // The order must match kKinds, since the index of the chosen item is used to look up its kind
  // there.
  kind_->addItems({QStringLiteral("KISS over TCP (Dire Wolf, soundmodem)"),
                   QStringLiteral("AGWPE over TCP"), QStringLiteral("KISS over a serial port")});

  host_ = new QLineEdit(QStringLiteral("localhost"));
  host_->setObjectName(QStringLiteral("LinkHost"));
  port_ = new QSpinBox;
  port_->setObjectName(QStringLiteral("LinkPort"));
  port_->setRange(1, 65535);
  port_->setValue(kUsualKissPort);
  auto* network = new QWidget;
  auto* networkForm = new QFormLayout(network);
  networkForm->addRow(QStringLiteral("Host:"), host_);
  networkForm->addRow(QStringLiteral("Port:"), port_);

  device_ = new QComboBox;
  device_->setObjectName(QStringLiteral("LinkDevice"));
  device_->setEditable(true);
  device_->addItems(SerialDevices());
  baud_ = new QComboBox;
  baud_->setObjectName(QStringLiteral("LinkBaud"));
  baud_->setEditable(true);
  baud_->setValidator(new QIntValidator(1, 4000000, baud_));
  for (const int speed : kSpeeds) baud_->addItem(QString::number(speed));
  baud_->setCurrentText(QString::number(kDefaultSerialBaud));
  auto* serial = new QWidget;
  auto* serialForm = new QFormLayout(serial);
  serialForm->addRow(QStringLiteral("Device:"), device_);
  serialForm->addRow(QStringLiteral("Speed (baud):"), baud_);

  pages_ = new QStackedWidget;
  pages_->addWidget(network);
  pages_->addWidget(serial);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Connect"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  auto* kindForm = new QFormLayout;
  kindForm->addRow(QStringLiteral("Link:"), kind_);
  layout->addLayout(kindForm);
  layout->addWidget(pages_);
  layout->addWidget(buttons);

  // Connected before the offered URL is applied, so that setting the kind below also turns to its
  // page.
  connect(kind_, &QComboBox::currentIndexChanged, this, &ConnectDialog::ShowKind);

  const auto offered = ParseLinkUrl(offeredUrl);
  // A text that does not parse leaves the defaults: KISS over TCP, localhost and port 8001.
  if (const auto* url = std::get_if<LinkUrl>(&offered)) {
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
      if (kKinds[i] == url->kind) kind_->setCurrentIndex(i);
    }
    if (url->kind == LinkKind::kKissSerial) {
      device_->setCurrentText(FromCorePath(url->device));
      baud_->setCurrentText(QString::number(url->baud));
    } else {
      host_->setText(FromCore(url->host));
      // Set after the kind, because changing the kind may replace the port: an offered AGW link on
      // port 8001 first gets 8000 from ShowKind and then its own 8001 back.
      port_->setValue(url->port);
    }
  }
}

void ConnectDialog::ShowKind(int kind) {
  const LinkKind chosen = kKinds[kind];
  pages_->setCurrentIndex(chosen == LinkKind::kKissSerial ? kSerialPage : 0);
  // The usual port of the other kind gives way to this kind's.
  if (chosen == LinkKind::kAgw && port_->value() == kUsualKissPort) port_->setValue(kUsualAgwPort);
  if (chosen == LinkKind::kKissTcp && port_->value() == kUsualAgwPort)
    port_->setValue(kUsualKissPort);
}

std::string ConnectDialog::Url() const {
  LinkUrl url;
  url.kind = kKinds[kind_->currentIndex()];
  if (url.kind == LinkKind::kKissSerial) {
    url.device = ToCorePath(device_->currentText().trimmed());
    url.baud = baud_->currentText().toUInt();
    return url.Text();
  }
  url.host = ToCore(host_->text().trimmed());
  // The host is kept without the brackets an IPv6 address may be typed in: [::1] becomes ::1. The
  // size check leaves a bare [] as it is.
  if (url.host.size() > 2 && url.host.front() == '[' && url.host.back() == ']')
    url.host = url.host.substr(1, url.host.size() - 2);
  url.port = static_cast<std::uint16_t>(port_->value());
  return url.Text();
}

}  // namespace morvik::gui
