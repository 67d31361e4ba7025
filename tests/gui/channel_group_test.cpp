// The window's channel groups come from the channel table: every channel has one row, in the
// group whose caption is the table's display group of that channel.
#include "gui/channel_group.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "decoding/channel_table.h"

namespace morvik::gui::testing {
namespace {

TEST(ChannelGroupTest, EveryChannelHasOneRowInTheGroupOfItsTableCaption) {
  std::array<int, kChannelCount> rows{};
  for (const auto* plans : {&TelemetryGroupPlans(), &BeaconGroupPlans()}) {
    for (const ChannelGroupPlan& plan : *plans) {
      for (const auto& column : plan.columns) {
        for (const int channel : column) {
          ASSERT_GE(channel, 0);
          ASSERT_LT(channel, kChannelCount);
          ++rows[static_cast<std::size_t>(channel)];
          EXPECT_EQ(kChannelTable[channel].group, GroupCaption(plan))
              << GroupObjectName(GroupCaption(plan)).toStdString() << " shows channel " << channel;
        }
      }
    }
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EXPECT_EQ(rows[static_cast<std::size_t>(channel)], 1) << "channel " << channel;
  }
}

TEST(ChannelGroupTest, EveryDisplayGroupOfTheTableHasAGroupInTheWindow) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    bool shown = false;
    for (const auto* plans : {&TelemetryGroupPlans(), &BeaconGroupPlans()}) {
      for (const ChannelGroupPlan& plan : *plans) {
        shown = shown || GroupCaption(plan) == kChannelTable[channel].group;
      }
    }
    EXPECT_TRUE(shown) << kChannelTable[channel].group;
  }
}

// Tests and tools find a group by the name its caption gives it; no two groups share one.
TEST(ChannelGroupTest, EveryGroupIsNamedByItsCaptionAndByNoOtherGroupsName) {
  const std::pair<std::string_view, const char*> named[] = {
      {"Platform", "PlatformGroup"},
      {"Mem / CDH / Thermal", "MemCDHThermalGroup"},
      {"X-Axis", "XAxisGroup"},
      {"Magnetic field (calculated)", "MagneticFieldCalculatedGroup"},
  };
  for (const auto& [caption, name] : named) EXPECT_EQ(GroupObjectName(caption), name) << caption;

  std::set<QString> names;
  for (const auto* plans : {&TelemetryGroupPlans(), &BeaconGroupPlans()}) {
    for (const ChannelGroupPlan& plan : *plans) {
      const QString name = GroupObjectName(GroupCaption(plan));
      EXPECT_TRUE(names.insert(name).second) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace morvik::gui::testing
