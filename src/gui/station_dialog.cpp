#include "gui/station_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "gui/qt_text.h"
#include "gui/window_style.h"
#include "text/maidenhead.h"

namespace morvik::gui {

namespace {

// A locator's centre is written to five decimals (about a metre): finer than any locator.
constexpr double kPositionDecimals = 1e5;
constexpr int kProblemLines = 2;  // room kept for a reason, so the dialog does not jump

// The field's text without blanks at its ends; none while it is empty.
std::optional<std::string> Given(const QLineEdit* field) {
  const QString text = field->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return ToCore(text);
}

QString CentreText(double degrees) {
  return FromCore(PositionText(std::round(degrees * kPositionDecimals) / kPositionDecimals));
}

// Keeps the reason of the first value that cannot be taken.
class FirstRefusal {
 public:
  template <typename T>
  std::optional<T> Take(const Checked<T>& checked) {
    if (const T* value = std::get_if<T>(&checked)) return *value;
    Refuse(std::get<Refused>(checked).reason);
    return std::nullopt;
  }
  void Refuse(const std::string& reason) {
    if (reason_.empty()) reason_ = reason;
  }
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

QLineEdit* Field(const char* name, const std::string& text, const char* placeholder) {
  auto* field = new QLineEdit(FromCore(text));
  field->setObjectName(QLatin1String(name));
  field->setPlaceholderText(QLatin1String(placeholder));
  return field;
}

}  // namespace

StationDialog::StationDialog(const StationView& shown, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("StationDialog"));
  setWindowTitle(QStringLiteral("Station"));

  callsign_ = Field("StationCallsign", shown.callsign, "such as QX0TST");
  latitude_ = Field("StationLatitude", shown.latitude, "decimal degrees, north positive");
  longitude_ = Field("StationLongitude", shown.longitude, "decimal degrees, east positive");
  altitude_ = Field("StationAltitude", shown.altitude, "metres above sea level, optional");
  locator_ = Field("StationLocator", shown.locator, "such as JN49ar: fills the position");
  norad_ = Field("StationNorad", shown.norad, "the satellite's catalogue number");
  forward_ = new QCheckBox(QStringLiteral("&Forward frames to:"));
  forward_->setObjectName(QStringLiteral("ForwardFrames"));
  forward_->setChecked(!shown.forwardUrl.empty());
  forwardUrl_ = Field("ForwardUrl", shown.forwardUrl.empty() ? kSatnogsDbUrl : shown.forwardUrl,
                      "http://HOST/PATH or https://HOST/PATH");
  forwardUrl_->setEnabled(forward_->isChecked());
  forwardUrl_->setMinimumWidth(
      forwardUrl_->fontMetrics().horizontalAdvance(QString::fromLatin1(kSatnogsDbUrl)) * 3 / 2);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Call&sign:"), callsign_);
  form->addRow(QStringLiteral("&Latitude:"), latitude_);
  form->addRow(QStringLiteral("Lo&ngitude:"), longitude_);
  form->addRow(QStringLiteral("Al&titude:"), altitude_);
  form->addRow(QStringLiteral("Locato&r:"), locator_);
  form->addRow(QStringLiteral("NORA&D number:"), norad_);
  form->addRow(forward_, forwardUrl_);

  auto* note = new QLabel(QStringLiteral(
      "Frames are forwarded while the callsign, the position and the NORAD number are set."));
  note->setWordWrap(true);
  QPalette notePalette = note->palette();
  notePalette.setColor(QPalette::WindowText, kGreyText);
  note->setPalette(notePalette);

  problem_ = new QLabel;
  problem_->setObjectName(QStringLiteral("StationProblem"));
  problem_->setWordWrap(true);
  problem_->setMinimumHeight(problem_->fontMetrics().lineSpacing() * kProblemLines);
  problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette problemPalette = problem_->palette();
  problemPalette.setColor(QPalette::WindowText, ToQColor(kRedValueText));
  problem_->setPalette(problemPalette);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(problem_);
  layout->addWidget(buttons_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Only what the user types moves the other fields (textEdited, never setText), so the locator
  // and the position never set each other in turn.
  connect(locator_, &QLineEdit::textEdited, this, &StationDialog::FillPositionFromLocator);
  for (QLineEdit* coordinate : {latitude_, longitude_})
    connect(coordinate, &QLineEdit::textEdited, this, &StationDialog::ShowLocatorOfPosition);
  for (QLineEdit* field :
       {callsign_, latitude_, longitude_, altitude_, locator_, norad_, forwardUrl_})
    connect(field, &QLineEdit::textChanged, this, &StationDialog::Check);
  connect(forward_, &QCheckBox::toggled, this, [this](bool ticked) {
    forwardUrl_->setEnabled(ticked);
    Check();
  });
  Check();
}

void StationDialog::FillPositionFromLocator() {
  const std::optional<std::string> locator = Given(locator_);
  if (!locator) return;
  const auto centre = LocatorCentre(*locator);
  if (const auto* position = std::get_if<GridPosition>(&centre)) {
    latitude_->setText(CentreText(position->latitude));
    longitude_->setText(CentreText(position->longitude));
  }
}

void StationDialog::ShowLocatorOfPosition() {
  const std::optional<std::string> latitude = Given(latitude_);
  const std::optional<std::string> longitude = Given(longitude_);
  std::string locator;
  if (latitude && longitude) {
    const Checked<double> north = CheckLatitude(*latitude);
    const Checked<double> east = CheckLongitude(*longitude);
    if (std::holds_alternative<double>(north) && std::holds_alternative<double>(east))
      locator = LocatorOf(std::get<double>(north), std::get<double>(east));
  }
  locator_->setText(FromCore(locator));
}

std::variant<Station, std::string> StationDialog::Typed() const {
  FirstRefusal refusal;
  Station station;
  if (const auto text = Given(callsign_))
    station.callsign = refusal.Take(CheckCallsign(*text)).value_or(std::string());
  const auto latitude = Given(latitude_);
  const auto longitude = Given(longitude_);
  if (latitude) station.latitude = refusal.Take(CheckLatitude(*latitude));
  if (longitude) station.longitude = refusal.Take(CheckLongitude(*longitude));
  if (latitude.has_value() != longitude.has_value())
    refusal.Refuse("a position needs both its latitude and its longitude");
  if (const auto text = Given(altitude_)) station.altitude = refusal.Take(CheckAltitude(*text));
  if (const auto text = Given(locator_)) {
    const auto centre = LocatorCentre(*text);
    if (const auto* reason = std::get_if<std::string>(&centre)) refusal.Refuse(*reason);
  }
  if (const auto text = Given(norad_)) station.norad = refusal.Take(CheckNorad(*text));
  if (forward_->isChecked())
    station.forwardUrl =
        refusal.Take(CheckForwardUrl(Given(forwardUrl_).value_or(std::string()))).value_or("");
  if (!refusal.Reason().empty()) return refusal.Reason();
  return station;
}

void StationDialog::Check() {
  const auto typed = Typed();
  const auto* reason = std::get_if<std::string>(&typed);
  problem_->setText(reason != nullptr ? FromCore(*reason) : QString());
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(reason == nullptr);
}

}  // namespace morvik::gui
