// "Station...": the receiving station (callsign, position, altitude), the satellite's NORAD number
// and where its frames are forwarded. Each value is checked as it is typed, as the core checks
// it; OK is enabled only while every value given is valid, and the first that is not says why in
// red. A Maidenhead locator fills the position with its centre, and a typed position shows its
// locator.
#pragma once

#include <QDialog>
#include <string>
#include <variant>

#include "text/station_values.h"
#include "view/window_model.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace morvik::gui {

class StationDialog : public QDialog {
  Q_OBJECT

 public:
  // What the window offers to forward to while no URL is set: the SatNOGS database.
  static constexpr const char* kSatnogsDbUrl = "https://db.satnogs.org/api/telemetry/";

  StationDialog(const StationView& shown, QWidget* parent);

  // The station as typed, or why a value cannot be taken (the first such value's reason).
  std::variant<Station, std::string> Typed() const;

 private:
  // A locator was typed: the position becomes its centre.
  void FillPositionFromLocator();
  // A position was typed: the locator becomes the position's.
  void ShowLocatorOfPosition();
  void Check();

  QLineEdit* callsign_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* altitude_ = nullptr;
  QLineEdit* locator_ = nullptr;
  QLineEdit* norad_ = nullptr;
  QCheckBox* forward_ = nullptr;
  QLineEdit* forwardUrl_ = nullptr;
  QLabel* problem_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace morvik::gui
