/*
 * Builds framed groups of channel rows from fixed plans and fills them from a model. A plan holds
 * the frame's rectangle, the channel numbers of each column, the columns' left edges, the value
 * boxes of special width and whether units show; the constructor turns each channel number into
 * four widgets. ChannelRowsView gathers the rows of several groups in one array indexed by
 * channel, so that Render can walk the model's arrays with the same index, whichever group holds a
 * row. Add the groups before rendering: a row added later stays without text until the model's
 * revision moves again.
 */
#include "gui/channel_group.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/fitted_text.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kRowHeight = 15;
constexpr int kOptionSize = 15;
constexpr int kNameLeft = 16;
constexpr int kGap = 2;
constexpr int kUnitGap = 4;
constexpr int kUnitWidth = 52;

// Full-width groups have three columns of rows.
const std::vector<int> kThreeColumns{8, 248, 488};
const std::vector<int> kOneColumn{8};

// "ChannelOption" and 7 give "ChannelOption(7)".
QString Indexed(const char* name, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

}  // namespace

std::string_view GroupCaption(const ChannelGroupPlan& plan) {
  // Taken from the first channel of the first column, so a plan needs at least that one; the group
  // of its other channels is not looked at.
  return kChannelTable[plan.columns.front().front()].group;
}

// Drops all but letters and digits and raises the first letter of each word, leaving the others as
// they are: "Satellite at QTH" becomes "SatelliteAtQTHGroup". An empty caption gives just "Group".
QString GroupObjectName(std::string_view caption) {
  QString name;
  bool wordBegins = true;
  for (const QChar c : FromCore(caption)) {
    if (!c.isLetterOrNumber()) {
      wordBegins = true;
      continue;
    }
    name += wordBegins ? c.toUpper() : c;
    wordBegins = false;
  }
  return name + QStringLiteral("Group");
}

// These plans name each channel from 0 to 39 once; keep it so, since a channel placed twice would
// leave one of its rows never filled. In the first plan channel 1 gets a box 321 pixels wide, the
// others 121, and the units are hidden.
const std::vector<ChannelGroupPlan>& TelemetryGroupPlans() {
  static const std::vector<ChannelGroupPlan> plans{
      {{4, 6, 473, 102},
       {{0, 1, 2, 3, 4}},
       kOneColumn,
       {{0, 121}, {1, 321}, {2, 121}, {3, 121}, {4, 121}},
       false},
      {{483, 6, 233, 102}, {{5, 6, 7, 16, 17}}, kOneColumn, {}},
      {{4, 118, 712, 70}, {{8, 9, 10}, {11, 12, 13}, {14, 15}}, kThreeColumns, {}},
      {{4, 198, 712, 54}, {{18, 28}, {32, 33}, {34, 35}}, kThreeColumns, {}},
      {{4, 262, 234, 86}, {{22, 25, 29, 19}}, kOneColumn, {}},
      {{243, 262, 234, 86}, {{23, 26, 30, 20}}, kOneColumn, {}},
      {{482, 262, 234, 86}, {{24, 27, 31, 21}}, kOneColumn, {}},
      {{4, 358, 712, 54}, {{39}, {36, 37}, {38}}, kThreeColumns, {}},
  };
  return plans;
}

// Channels 40 to 44 go on where the telemetry plans end, so the rows of both sets can share one
// array without a clash.
const std::vector<ChannelGroupPlan>& BeaconGroupPlans() {
  // Placed by the tab below its log; only the sizes count here.
  static const std::vector<ChannelGroupPlan> plans{
      {{4, 0, 712, 38}, {{42}, {43}, {44}}, kThreeColumns, {}},
      {{4, 0, 712, 38}, {{40}, {41}}, {kThreeColumns[0], kThreeColumns[1]}, {}},
  };
  return plans;
}

ChannelGroup::ChannelGroup(const ChannelGroupPlan& plan, QWidget* parent) : FramedGroup(parent) {
  setObjectName(GroupObjectName(GroupCaption(plan)));
  SetTitle(FromCore(GroupCaption(plan)));
  SetTitleFont(GroupCaptionFont());
  SetTitleColour(kGreyText);
  setGeometry(plan.geometry);

  const QFont rowFont = ChannelFont();
  for (std::size_t c = 0; c < plan.columns.size(); ++c) {
    // Columns and left edges are matched by index without a check, so a plan needs a left edge for
    // each of its columns.
    const int left = plan.columnLeft[c];
    for (std::size_t r = 0; r < plan.columns[c].size(); ++r) {
      const int channel = plan.columns[c][r];
      const int top = RowTop(static_cast<int>(r));
      ChannelRow row;

      row.option = new QRadioButton(this);
      row.option->setObjectName(Indexed("ChannelOption", channel));
      row.option->setAutoExclusive(false);  // the core decides which options are set
      row.option->setFocusPolicy(Qt::TabFocus);
      row.option->setGeometry(left, top, kOptionSize, kRowHeight);
      // clicked comes from the user's action and not from setChecked, so setting the option from
      // the model asks for nothing. The channel is captured by value because the loop variable is
      // gone by then.
      connect(row.option, &QRadioButton::clicked, this,
              [this, channel] { emit OptionClicked(channel); });

      row.name = new QLabel(this);
      row.name->setObjectName(Indexed("NameLabel", channel));
      row.name->setFont(rowFont);
      row.name->setGeometry(left + kNameLeft, top, kNameWidth, kRowHeight);

      const auto wide = plan.valueWidths.find(channel);
      // A channel missing from the plan's widths gets kValueWidth. The unit label below is placed
      // from this width and so moves along with a wider box.
      const int valueWidth = wide == plan.valueWidths.end() ? kValueWidth : wide->second;
      const int valueLeft = left + kNameLeft + kNameWidth + kGap;
      row.value = new QLineEdit(this);
      row.value->setObjectName(Indexed("ValueBox", channel));
      row.value->setFont(rowFont);
      row.value->setReadOnly(true);
      row.value->setFocusPolicy(Qt::ClickFocus);
      row.value->setTextMargins(0, 0, 0, 0);
      row.value->setGeometry(valueLeft, top, valueWidth, kRowHeight);

      row.unit = new QLabel(this);
      row.unit->setObjectName(Indexed("UnitLabel", channel));
      row.unit->setFont(rowFont);
      row.unit->setGeometry(valueLeft + valueWidth + kUnitGap, top, kUnitWidth, kRowHeight);
      // The label is made even where the plan hides it, because Render writes the unit of each row
      // without asking.
      row.unit->setVisible(plan.unitsVisible);

      rows_[channel] = row;
    }
  }
}

// Copies the pointers, not the widgets, so the group must outlive this view. The channel number is
// the index, and it has to lie within rows_.
void ChannelRowsView::Add(const ChannelGroup& group) {
  for (const auto& [channel, row] : group.Rows()) rows_[static_cast<std::size_t>(channel)] = row;
}

void ChannelRowsView::Render(const ChannelRows& model) {
  // Asked once, ahead of the loop, so that all rows are handled on the same answer.
  const bool moved = rendered_.Moved(model.revision);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ChannelRow& row = rows_[i];
    // A channel that no added group shows has a null option; where the option is set, the
    // constructor has set the other three as well.
    if (row.option == nullptr) continue;
    // A click toggles the button by itself; the model says what it shows.
    if (row.option->isChecked() != model.channelOptions[i]) {
      const QSignalBlocker blocker(row.option);
      row.option->setChecked(model.channelOptions[i]);
    }
    if (!moved) continue;
    row.name->setText(FromCore(model.nameLabels[i]));
    row.unit->setText(FromCore(model.unitLabels[i]));
    QPalette palette = row.value->palette();
    palette.setColor(QPalette::Text, ToQColor(model.valueTextColours[i]));
    palette.setColor(QPalette::Base, ToQColor(model.valueBoxColours[i]));
    // Setting a palette makes the widget update even if nothing differs, so an equal one is not
    // set.
    if (palette != row.value->palette()) row.value->setPalette(palette);
    // A value beyond a bound reads bold as well, so that its colour is seen at a glance.
    QFont font = ChannelFont();
    // Chosen before the call below, which gets the font along with the text: bold text is wider
    // and may fit differently.
    font.setBold(model.valueTextColours[i] != kValueText);
    ShowFitted(*row.value, FromCore(model.valueBoxes[i]), font, true, CutAt::kEnd,
               FromCore(model.valueTips[i]));
  }
}

}  // namespace morvik::gui
