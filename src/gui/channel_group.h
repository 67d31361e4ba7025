// A framed group of channel rows. Every row reads, left to right: the channel's option button
// (ChannelOption, no visible caption), its name (NameLabel), its value (ValueBox, read-only) and
// its unit (UnitLabel); rows are 16 pixels apart and the columns of a group stand side by side.
// The widgets are named by their roles and channels: ChannelOption(i), NameLabel(i), ValueBox(i),
// UnitLabel(i); a group by its caption ("Mem / CDH / Thermal": MemCDHThermalGroup).
#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/framed_group.h"
#include "gui/rendered_revision.h"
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
  QRect geometry;                         // in the tab page
  std::vector<std::vector<int>> columns;  // the channels of each column, top to bottom
  std::vector<int> columnLeft;            // where each column begins
  std::map<int, int> valueWidths;         // ValueBoxes wider than the usual 49 pixels
  bool unitsVisible = true;
};

// A group's caption: the display group of its channels in the channel table.
std::string_view GroupCaption(const ChannelGroupPlan& plan);
// The group's object name: the words of its caption run together, then "Group".
QString GroupObjectName(std::string_view caption);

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
  // The labels, values and colours once the rows' revision moved; the options always, since a
  // click sets an option by itself.
  void Render(const ChannelRows& model);

 private:
  std::array<ChannelRow, kChannelCount> rows_;
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
