// A live link to a TNC: a software TNC on TCP (KISS or AGWPE) or a hardware TNC on a serial port.
//
// The link runs on a thread of its own (standalone Asio), so that the window and morvik-batch
// share it. It only receives: nothing is ever sent but the AGWPE request for raw frames, since a
// KISS byte sent to a TNC may be put on the air. A dropped or refused link is tried again until
// the link is stopped, after a wait that doubles each time and starts again from the first once
// a connection has worked (LinkTimings); there is never more than one connection. A host name is
// looked up off the link's thread (HostLookup), so that ending the link never waits on the
// network. TCP keepalive finds a dead peer; silence alone never ends the link, as nothing arrives
// between passes. The link notes when it went down, by the clock that also gives frames their
// times.
//
// Every frame is appended to the capture file (when there is one) and then left in the mailbox
// for the session, marked when the capture failed to keep it; the capture's status is published
// before the frame is posted.
#pragma once

#include <memory>
#include <optional>

#include "link/host_lookup.h"
#include "link/link_capture.h"
#include "link/link_deframer.h"
#include "link/link_mailbox.h"
#include "link/link_timings.h"
#include "text/link_url.h"

namespace morvik {

class TncLink {
 public:
  // Starts connecting at once. A host that is not an address is found with lookUp.
  TncLink(const LinkUrl& url, std::optional<LinkCapture> capture, UtcClock clock,
          const LinkTimings& timings = {}, LookUpHost lookUp = ::getaddrinfo);
  // Disconnects at once, whatever a lookup of the host does; frames still in the mailbox stay
  // readable until then.
  ~TncLink();
  TncLink(const TncLink&) = delete;
  TncLink& operator=(const TncLink&) = delete;

  LinkMailbox& Mailbox();

  // Abandons the connection or the wait there is and starts a new attempt at once, the waits
  // starting again from the first, and the host looked up anew; returns once the attempt has
  // begun. A frame being received is lost, as with a drop.
  void ReconnectNow();

 private:
  class Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace morvik
