#include "app/limit_commands.h"

#include "limits/limits_file.h"
#include "limits/red_arrivals.h"
#include "view/alarm_lines.h"

namespace morvik {

namespace {

constexpr std::string_view kLimitsTitle = "Limits";

}  // namespace

void ReadLimits(SessionState& state, const Seams& seams) {
  LoadedLimits loaded = LoadLimits(state.paths.LimitsIni());
  state.limits = loaded.table;
  state.limitsNotRead = loaded.unread ? loaded.report : std::string();
  if (!loaded.report.empty())
    seams.messages.Show(kLimitsTitle, loaded.report, MessageIcon::kInformation);
  state.presenter.ShowLimits(state.decoder.Records(), std::move(loaded.report));
  state.alarms.Clear();
  state.alarms.Update(state.decoder.Records(), state.limits);
  state.presenter.ShowAlarms(state.alarms, Presenter::AlarmChange::kStartedOver);
}

void ReloadLimits(SessionState& state, const Seams& seams) {
  ReadLimits(state, seams);
  const std::size_t limited = LimitedChannels(state.limits).size();
  state.presenter.ShowStatus(
      limited == 0 ? "limits reloaded: none are set (limits.ini)"
                   : "limits reloaded: " + std::to_string(limited) +
                         (limited == 1 ? " channel has limits, " : " channels have limits, ") +
                         AlarmSummary(state.alarms, state.limits));
}

void ClearAlarms(SessionState& state) {
  state.alarms.Clear();
  state.presenter.ShowAlarms(state.alarms, Presenter::AlarmChange::kStartedOver);
}

void UpdateAlarms(SessionState& state) {
  // Fewer records than the list took: they were started over, and so is the list.
  const bool startedOver = state.decoder.Records().RecordCount() < state.alarms.RecordsTaken();
  // Has to follow the comparison above, since it changes RecordsTaken. With 100 records taken and
  // 40 now present, the list counts as started over.
  state.alarms.Update(state.decoder.Records(), state.limits);
  state.presenter.ShowAlarms(state.alarms, startedOver ? Presenter::AlarmChange::kStartedOver
                                                       : Presenter::AlarmChange::kGrew);
}

void NotifyRedValues(SessionState& state) {
  if (!state.settings.notifyRedValues) return;
  const std::vector<RedArrival> arrivals =
      RedArrivals(state.alarms, state.decoder.Records(), state.limits);
  if (!arrivals.empty()) state.presenter.ShowRedValues(arrivals, state.decoder.Records());
}

void ShowAlarm(std::int64_t index, SessionState& state) {
  const std::vector<Alarm>& alarms = state.alarms.Alarms();
  // An index outside the list, negative ones included, is ignored.
  if (index < 0 || index >= static_cast<std::int64_t>(alarms.size())) return;
  const Alarm& alarm = alarms[static_cast<std::size_t>(index)];
  const RecordStore& records = state.decoder.Records();
  if (state.presenter.Window().channels.selectedChannel != alarm.channel)
    state.presenter.ChooseChannel(alarm.channel, records);
  // Moved after the channel is chosen, so the slider position set last is that of the alarm.
  state.presenter.MoveRecordSlider(alarm.first, records);
}

bool CheckLimits(SessionState& state, const Seams& seams) {
  if (!state.limitsNotRead.empty()) {
    // A check that watched nothing must not pass: a cron job would stop watching unawares.
    seams.messages.Show(kLimitsTitle, state.limitsNotRead + "; no limits are checked",
                        MessageIcon::kError);
    return false;
  }
  if (!state.alarms.Alarms().empty()) {
    // Alarms are a finding to look at, not a failure of the program.
    seams.messages.Show(kLimitsTitle, AlarmSummary(state.alarms, state.limits),
                        MessageIcon::kWarning);
    return false;
  }
  state.presenter.ShowStatus(!LimitedChannels(state.limits).empty()
                                 ? "limits: no alarms"
                                 : "limits: none are set (limits.ini)");
  return true;
}

}  // namespace morvik
