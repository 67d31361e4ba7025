// The commands of the orbit: the element sets of File, "Set orbit elements (TLE)..."
// (morvik-batch's "tle"), kept in ProgramFolder/tle.txt and read again at start-up; the set in use,
// chosen by the station's NORAD number; the orbit's values of the records (channels 42 to 44),
// brought up to the records before the window shows them; and the passes over the station ahead.
#pragma once

#include <string>
#include <string_view>

#include "app/files_written.h"
#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

inline constexpr std::string_view kOrbitTitle = "Orbit";
inline constexpr std::string_view kTleDialogFilter =
    "TLE Files (*.tle, *.txt)|*.tle;*.txt|All Files (*.*)|*.*";

// Start-up: the element sets of tle.txt, when there is one; a box says why one that cannot be read
// is not used.
void ReadKeptElements(SessionState& state, const Seams& seams);

// "Set orbit elements (TLE)..." with this file: its element sets are kept in tle.txt and the set of
// the station's NORAD number (or of the file's only satellite) is used from now on. A file that
// cannot be read, is no TLE file, or holds no set that can be used is refused with an error box
// titled "Orbit" that says why (a bad line by its number), and nothing changes. A file that was
// taken tells so in the StatusLine; kNotAll when tle.txt could not be written.
FilesWritten SetOrbitElements(const std::string& path, SessionState& state, const Seams& seams);
// The same from the window's menu: the open dialog asks for the file first.
FilesWritten ChooseOrbitElements(SessionState& state, const Seams& seams);

// The station's NORAD number or position may have changed: the set in use is chosen again, and the
// track and the window follow.
void FollowOrbitSettings(SessionState& state);

// The records were started over (a load): the track takes them from record 1.
void ClearOrbitTrack(SessionState& state);
// Brings the track up to the records, before the window shows them.
void UpdateOrbitTrack(SessionState& state);

// The passes over the station from from (UTC seconds since 1970, taken from the start of its
// minute) for hours (at most 400 days), shown in the window and the state's PassesAhead; asked
// again with the same start when the elements or the station change.
void ShowPassesAhead(double from, double hours, SessionState& state);

}  // namespace morvik
