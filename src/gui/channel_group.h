// A framed group of channel rows. Every row reads, left to right: the channel's option button
// (ChannelOption, no visible caption), its name (NameLabel), its value (ValueBox, read-only) and
// its unit (UnitLabel); rows are 16 pixels apart and the columns of a group stand side by side.
// Object names follow the control arrays: Option1(i), Label1(i), Text1(i), Label2(i).
#pragma once

#include <QRect>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/framed_group.h"
#include "view/window_model.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace morvik::gui {

struct ChannelRow {
  QRadioButton* option = nullptr;
  QLabel* name = nullptr;
  QLineEdit* value = nullptr;
  QLabel* unit = nullptr;
};

struct ChannelGroupPlan {
  const char* objectName;
  QRect geometry;                         // in the tab page
  std::vector<std::vector<int>> columns;  // the channels of each column, top to bottom
  std::vector<int> columnLeft;            // where each column begins
  std::map<int, int> valueWidths;         // ValueBoxes wider than the usual 49 pixels
  bool unitsVisible = true;
};

// A group's caption: the display group of its channels in the channel table.
std::string_view GroupCaption(const ChannelGroupPlan& plan);

// The groups of the "Telemetry" tab and of the "ASCII beacon" tab.
const std::vector<ChannelGroupPlan>& TelemetryGroupPlans();
const std::vector<ChannelGroupPlan>& BeaconGroupPlans();

class ChannelGroup : public FramedGroup {
  Q_OBJECT

 public:
  static constexpr int kRowPitch = 16;
  static constexpr int kFirstRowTop = 16;
  static constexpr int kNameWidth = 97;
  static constexpr int kValueWidth = 49;

  ChannelGroup(const ChannelGroupPlan& plan, QWidget* parent);

  const std::map<int, ChannelRow>& Rows() const { return rows_; }
  // Top of row r in this group.
  static int RowTop(int r) { return kFirstRowTop + r * kRowPitch; }

 signals:
  void OptionClicked(int channel);

 private:
  std::map<int, ChannelRow> rows_;
};

// Renders the 45 channel rows of the window model into the rows of every group.
class ChannelRowsView {
 public:
  void Add(const ChannelGroup& group);
  const ChannelRow& Row(int channel) const { return rows_[static_cast<std::size_t>(channel)]; }
  void Render(const ChannelRows& model);

 private:
  std::array<ChannelRow, kChannelCount> rows_;
  ChannelRows shown_;
  bool anyShown_ = false;
};

}  // namespace morvik::gui
