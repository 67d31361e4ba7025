#include "gui/influx_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace morvik::gui {

InfluxDialog::InfluxDialog(const std::string& offeredUrl, const std::string& offeredDatabase,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("InfluxDialog"));
  setWindowTitle(QStringLiteral("Push to InfluxDB"));

  url_ = new QLineEdit(FromCore(offeredUrl));
  url_->setObjectName(QStringLiteral("InfluxUrl"));
  url_->setMinimumWidth(280);
  database_ = new QLineEdit(FromCore(offeredDatabase));
  database_->setObjectName(QStringLiteral("InfluxDatabase"));

  auto* explanation = new QLabel(
      QStringLiteral("Every record and beacon line loaded goes to this database of an InfluxDB "
                     "1.x server, which makes it when it is missing. \"Push live frames\" "
                     "sends the live link's to the same place."));
  explanation->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Push"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Server:"), url_);
  form->addRow(QStringLiteral("&Database:"), database_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explanation);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

std::string InfluxDialog::Url() const {
  return ToCore(url_->text().trimmed());
}

std::string InfluxDialog::Database() const {
  return ToCore(database_->text().trimmed());
}

}  // namespace morvik::gui
