#include "app/limit_commands.h"

#include "limits/limits_file.h"
#include "view/alarm_lines.h"

namespace morvik {

namespace {

constexpr std::string_view kLimitsTitle = "Limits";

}  // namespace

void ReadLimits(SessionState& state, const Seams& seams) {
  LoadedLimits loaded = LoadLimits(state.paths.LimitsIni());
  state.limits = loaded.table;
  if (!loaded.report.empty())
    seams.messages.Show(kLimitsTitle, loaded.report, MessageIcon::kInformation);
  state.presenter.ShowLimits(state.decoder.Records(), std::move(loaded.report));
  state.alarms.Clear();
  UpdateAlarms(state);
}

void ClearAlarms(SessionState& state) {
  state.alarms.Clear();
  state.presenter.ShowAlarms(state.alarms);
}

void UpdateAlarms(SessionState& state) {
  state.alarms.Update(state.decoder.Records(), state.limits);
  state.presenter.ShowAlarms(state.alarms);
}

bool CheckLimits(SessionState& state, const Seams& seams) {
  if (!state.alarms.Alarms().empty()) {
    seams.messages.Show(kLimitsTitle, AlarmSummary(state.alarms), MessageIcon::kError);
    return false;
  }
  state.presenter.ShowStatus(!LimitedChannels(state.limits).empty()
                                 ? "limits: no alarms"
                                 : "limits: none are set (limits.ini)");
  return true;
}

}  // namespace morvik
