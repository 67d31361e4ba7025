// A full disk for tests, made with a limit of the file size (RLIMIT_FSIZE): a write beyond it fails
// (EFBIG) the way a write to a full disk fails (ENOSPC), through the same system calls, and
// SIGXFSZ is ignored so that the write fails instead of ending the process. The limit is the whole
// process's, and a program started meanwhile inherits both.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace morvik::testing {

// Writes beyond limitBytes fail while the guard lives.
class FullDiskAfter {
 public:
  explicit FullDiskAfter(rlim_t limitBytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = limitBytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDiskAfter() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FullDiskAfter(const FullDiskAfter&) = delete;
  FullDiskAfter& operator=(const FullDiskAfter&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace morvik::testing
