// What a command tells its front end of the files it was to write. A file that could not be
// written is named in the StatusLine, which a script does not read: morvik-batch learns it here.
#pragma once

namespace morvik {

enum class FilesWritten {
  kAll,      // every file the command was to write (none included)
  kNotAll,   // at least one could not be written
  kNothing,  // an export or filled file with nothing to write it from: no file written
};

}  // namespace morvik
