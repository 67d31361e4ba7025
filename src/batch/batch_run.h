// Runs the actions of a morvik-batch command line on one session, as a user would click them.
#pragma once

#include <ostream>

#include "app/session.h"
#include "batch/batch_actions.h"
#include "batch/batch_seams.h"
#include "batch/command_line.h"

namespace morvik::batch {

class BatchRun {
 public:
  BatchRun(Session& session, BatchMessages& messages, std::ostream& out, std::ostream& err)
      : session_(session), messages_(messages), out_(out), err_(err) {}

  // False when the action met an error that no message box shows, such as a file it could not
  // write.
  bool Run(const Action& action);

 private:
  bool Wrote(FilesWritten written, std::string_view nothing);
  // The handlers of the actions; the table of actions names them.
  friend const std::vector<ActionRow>& ActionTable();
  bool Open(const Arguments& files);
  bool OpenKiss(const Arguments& files);
  bool OpenSatnogs(const Arguments& files);
  bool OpenContinuum(const Arguments& files);
  bool Import(const Arguments& files);
  bool ImportAs(const Arguments& stationAndFiles);
  bool OpenArchive(const Arguments& span);
  bool OpenPass(const Arguments& number);
  bool ListPasses(const Arguments& none);
  bool WriteReceptions(const Arguments& none);
  bool MoveSlider(const Arguments& position);
  bool ClickChannel(const Arguments& channel);
  bool ClickBox(const Arguments& box);
  bool MoveOffset(const Arguments& offset);
  bool WriteCsv(const Arguments& none);
  bool WriteTlm(const Arguments& none);
  bool WriteMag(const Arguments& none);
  bool WriteAlarms(const Arguments& none);
  bool WriteInflux(const Arguments& none);
  bool WriteDataCsv(const Arguments& none);
  bool WriteJson(const Arguments& none);
  bool PushInflux(const Arguments& urlAndDatabase);
  bool PushInfluxLive(const Arguments& onOrOff);
  bool CheckLimits(const Arguments& none);
  bool ReloadLimits(const Arguments& none);
  bool OpenEntry(const Arguments& fileId);
  bool SelectEntry(const Arguments& fileId);
  bool SavePreview(const Arguments& file);
  bool AssembleAll(const Arguments& none);
  bool WriteFilled(const Arguments& none);
  bool WriteFragmentDump(const Arguments& none);
  bool WriteState(const Arguments& file);
  bool Connect(const Arguments& url);
  bool WaitFrames(const Arguments& countAndSeconds);
  bool Reconnect(const Arguments& none);
  bool Disconnect(const Arguments& none);
  bool SetStation(const Arguments& callsignAndPosition);
  bool SetNorad(const Arguments& number);
  bool Forward(const Arguments& urlOrOff);
  bool ForwardLoaded(const Arguments& none);
  bool WaitForwarded(const Arguments& seconds);
  bool SetOrbitElements(const Arguments& file);
  bool PassesAhead(const Arguments& hours);

  Session& session_;
  BatchMessages& messages_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace morvik::batch
