#include "link/host_lookup.h"

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

namespace morvik {

struct HostLookup::Slot {
  std::mutex mutex;
  Answer answer;  // empty once the lookup has ended
};

HostLookup::HostLookup(const LookUpHost& lookUp, std::string host, std::string service,
                       const addrinfo& hints, Answer answer)
    : slot_(std::make_shared<Slot>()) {
  slot_->answer = std::move(answer);
  // The thread keeps its own copies: nothing it touches belongs to the owner.
  auto look = [slot = slot_, lookUp, host = std::move(host), service = std::move(service), hints] {
    addrinfo* found = nullptr;
    const int code = lookUp(host.c_str(), service.c_str(), &hints, &found);
    const int systemError = errno;
    {
      const std::lock_guard lock(slot->mutex);
      if (slot->answer) slot->answer(code, systemError, found);
    }
    if (found != nullptr) ::freeaddrinfo(found);
  };
  try {
    std::thread(std::move(look)).detach();
  } catch (const std::system_error& error) {
    // No thread to be had: the lookup fails as getaddrinfo reports a failure of the system.
    const std::lock_guard lock(slot_->mutex);
    slot_->answer(EAI_SYSTEM, error.code().value(), nullptr);
  }
}

HostLookup::~HostLookup() {
  const std::lock_guard lock(slot_->mutex);
  slot_->answer = nullptr;
}

}  // namespace morvik
