// "Connect to TNC...": the kind of link, then its host and port or its serial device and speed.
// The dialog starts from the link chosen last and gives the URL of the link chosen.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace morvik::gui {

class ConnectDialog : public QDialog {
  Q_OBJECT

 public:
  ConnectDialog(const std::string& offeredUrl, QWidget* parent);

  // The link as its URL: kiss-tcp://HOST:PORT, agw://HOST:PORT or kiss-serial:DEVICE?baud=N.
  std::string Url() const;

 private:
  void ShowKind(int kind);

  QComboBox* kind_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLineEdit* host_ = nullptr;
  QSpinBox* port_ = nullptr;
  QComboBox* device_ = nullptr;
  QComboBox* baud_ = nullptr;
};

}  // namespace morvik::gui
