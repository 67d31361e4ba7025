// Runs the actions of a morvik-batch command line on one session, as a user would click them.
#pragma once

#include <optional>
#include <ostream>

#include "app/session.h"
#include "batch/batch_seams.h"
#include "batch/command_line.h"

namespace morvik::batch {

class BatchRun {
 public:
  BatchRun(Session& session, BatchDialogs& dialogs, BatchMessages& messages, std::ostream& out,
           std::ostream& err)
      : session_(session), dialogs_(dialogs), messages_(messages), out_(out), err_(err) {}

  // False when the action met an error that no message box shows.
  bool Run(const Action& action);

 private:
  // The FileCatalogue entry of a file ID, as the user finds it in the list.
  std::optional<std::size_t> CatalogueIndex(const std::string& fileId) const;
  bool WriteState(const std::vector<std::string>& arguments);

  Session& session_;
  BatchDialogs& dialogs_;
  BatchMessages& messages_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace morvik::batch
