// "Push to InfluxDB...": the server's URL and the database the points go to. The dialog starts
// from the ones pushed to last (conf.ini's INFLUX), or a server on this machine the first time.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace morvik::gui {

class InfluxDialog : public QDialog {
  Q_OBJECT

 public:
  InfluxDialog(const std::string& offeredUrl, const std::string& offeredDatabase, QWidget* parent);

  // As the user typed them, blanks at their ends left out.
  std::string Url() const;
  std::string Database() const;

 private:
  QLineEdit* url_ = nullptr;
  QLineEdit* database_ = nullptr;
};

}  // namespace morvik::gui
