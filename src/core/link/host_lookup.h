// Looking up the host name of a TNC without its link ever waiting for the answer.
//
// getaddrinfo cannot be cancelled: with a resolver that does not answer it blocks for as long as
// the resolver's own timeouts, or for ever. So every lookup runs on a detached thread of its own,
// which shares with its owner only a reference-counted slot for the answer. Ending the lookup
// empties the slot and returns at once; an answer that comes later finds the slot empty and is
// dropped, and the thread ends by itself. (glibc's getaddrinfo_a would need the same slot, as
// gai_cancel cannot stop a lookup that has begun, and adds a thread for its notification.)
#pragma once

#include <netdb.h>

#include <functional>
#include <memory>
#include <string>

namespace morvik {

// A blocking lookup with the arguments and the answer of getaddrinfo; what it finds is freed with
// freeaddrinfo. The link asks getaddrinfo; a test gives one that answers when the test says.
using LookUpHost = std::function<int(const char* host, const char* service, const addrinfo* hints,
                                     addrinfo** found)>;

class HostLookup {
 public:
  // getaddrinfo's result code, errno for EAI_SYSTEM, and the addresses found (none unless the
  // code is 0); the list is freed after the call.
  using Answer = std::function<void(int code, int systemError, addrinfo* found)>;

  // Starts the lookup. answer is called once, on the lookup's thread, unless the lookup ends
  // before; it is called while the lookup's end waits for it, so it must be short and must not
  // end the lookup.
  HostLookup(const LookUpHost& lookUp, std::string host, std::string service, const addrinfo& hints,
             Answer answer);
  // Returns at once, whatever the lookup does; once it has returned, answer is neither running
  // nor ever called.
  ~HostLookup();
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

 private:
  struct Slot;
  std::shared_ptr<Slot> slot_;
};

}  // namespace morvik
