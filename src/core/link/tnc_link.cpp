#include "link/tnc_link.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

#include "link/agw_deframer.h"
#include "text/ascii_case.h"

namespace morvik {

namespace {

using namespace std::chrono_literals;

// While the session is behind, the link looks again this often before reading on.
constexpr std::chrono::steady_clock::duration kFullMailboxPause = 20ms;

void KeepAlive(asio::ip::tcp::socket& socket, const LinkTimings& timings) {
  asio::error_code ignored;  // without keepalive the link still works
  socket.set_option(asio::socket_base::keep_alive(true), ignored);
  const int handle = socket.native_handle();
  ::setsockopt(handle, IPPROTO_TCP, TCP_KEEPIDLE, &timings.keepaliveIdleSeconds, sizeof(int));
  ::setsockopt(handle, IPPROTO_TCP, TCP_KEEPINTVL, &timings.keepaliveIntervalSeconds, sizeof(int));
  ::setsockopt(handle, IPPROTO_TCP, TCP_KEEPCNT, &timings.keepaliveProbes, sizeof(int));
}

using Endpoints = asio::ip::tcp::resolver::results_type;

// "localhost" and the names below it are this machine's whatever a lookup gives (RFC 6761), also
// where no hosts file names them and their lookup fails.
bool NamesThisMachine(std::string_view host) {
  std::string name = LowerAscii(host);
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name == "localhost" || name.ends_with(".localhost");
}

// Whether every address a host name gave is one of this machine's loopback addresses.
bool OnThisMachine(const Endpoints& endpoints) {
  return !endpoints.empty() &&
         std::all_of(endpoints.begin(), endpoints.end(), [](const auto& entry) {
           const asio::ip::address address = entry.endpoint().address();
           if (address.is_v6() && address.to_v6().is_v4_mapped())
             return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).is_loopback();
           return address.is_loopback();
         });
}

// What getaddrinfo answered, as Asio's resolver reports it (its texts are the link's reasons).
// The failures the link's question cannot cause (a wrong flag, family or service) are not named.
asio::error_code LookupError(int code, int systemError) {
  switch (code) {
    case 0:
      return {};
    case EAI_AGAIN:
      return asio::error::host_not_found_try_again;
    case EAI_FAIL:
      return asio::error::no_recovery;
    case EAI_MEMORY:
      return asio::error::no_memory;
    case EAI_SYSTEM:
      return {systemError, std::system_category()};
    default:  // EAI_NONAME, EAI_NODATA, EAI_ADDRFAMILY
      return asio::error::host_not_found;
  }
}

}  // namespace

class TncLink::Connection final : public ArrivedFrameSink {
 public:
  Connection(const LinkUrl& url, std::optional<LinkCapture> capture, UtcClock clock,
             const LinkTimings& timings, LookUpHost lookUp)
      : url_(url),
        timings_(timings),
        lookUp_(std::move(lookUp)),
        capture_(std::move(capture)),
        clock_(clock),
        times_(*this, std::move(clock)),
        deframer_(MakeLinkDeframer(url.kind, times_)) {
    // Connecting from the start, before the thread has begun its first attempt.
    status_.state = LinkState::kConnecting;
    if (capture_) status_.capture = capture_->Status();
    Publish();
    thread_ = std::thread([this] {
      Attempt();
      io_.run();
    });
  }

  // The thread never waits on the network, so this returns at once. A lookup still running
  // ends (lookup_) before the context its answer would be posted to.
  ~Connection() override {
    // stop may be called from another thread. Handlers still waiting are not run, and the join
    // lets one already running finish before the members go.
    io_.stop();
    thread_.join();
  }

  LinkMailbox& Mailbox() { return mailbox_; }

  void ReconnectNow() {
    std::promise<void> begun;
    asio::post(io_, [this, &begun] {
      Close();
      lookup_.reset();
      retryDelay_ = timings_.firstRetry;
      Attempt();
      begun.set_value();
    });
    begun.get_future().wait();
  }

  void TakeArrived(ArrivedFrame frame) override {
    if (capture_) {
      frame.captureFailed = capture_->Keep(frame.time, frame.bytes) == CaptureOutcome::kFailed;
      // Published before the frame: a session that takes the frame finds the status it caused.
      if (capture_->Status() != status_.capture) {
        status_.capture = capture_->Status();
        Publish();
      }
    }
    mailbox_.Post(std::move(frame));
  }

 private:
  bool Serial() const { return url_.kind == LinkKind::kKissSerial; }

  void Publish() { mailbox_.SetStatus(status_); }

  void Attempt() {
    const std::uint64_t attempt = ++generation_;
    status_.state = LinkState::kConnecting;
    Publish();
    if (Serial()) {
      OpenSerialPort();
      return;
    }
    timer_.expires_after(timings_.connectTimeout);
    timer_.async_wait([this, attempt](const asio::error_code& error) {
      if (error || attempt != generation_) return;
      const auto seconds = std::chrono::ceil<std::chrono::seconds>(timings_.connectTimeout);
      Failed("no answer within " + std::to_string(seconds.count()) + " s");
    });
    // An address is read as it stands; only a name is looked up.
    asio::error_code notAnAddress;
    const Endpoints addresses = resolver_.resolve(
        url_.host, Service(),
        asio::ip::resolver_base::numeric_host | asio::ip::resolver_base::numeric_service,
        notAnAddress);
    if (!notAnAddress) return ConnectTo(addresses);
    awaitingAddresses_ = true;
    if (!lookup_) LookUp();
  }

  std::string Service() const { return std::to_string(url_.port); }

  // The answer comes back to the link's thread. A lookup that has not answered when its attempt
  // fails serves the next attempt: a resolver that does not answer is asked once, not once more
  // with every attempt.
  void LookUp() {
    const std::uint64_t lookup = ++lookups_;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    lookup_.emplace(lookUp_, url_.host, Service(), hints,
                    [this, lookup, host = url_.host, service = Service()](int code, int systemError,
                                                                          addrinfo* found) {
                      const asio::error_code error = LookupError(code, systemError);
                      Endpoints addresses;
                      if (!error) addresses = Endpoints::create(found, host, service);
                      asio::post(io_, [this, lookup, error, addresses] {
                        AddressesFound(lookup, error, addresses);
                      });
                    });
  }

  void AddressesFound(std::uint64_t lookup, const asio::error_code& error,
                      const Endpoints& addresses) {
    // An answer posted just before its lookup was abandoned.
    if (lookup != lookups_) return;
    lookup_.reset();
    if (!awaitingAddresses_) return;  // the attempt ended: the next one asks again
    awaitingAddresses_ = false;
    if (error) return Failed(error.message());
    ConnectTo(addresses);
  }

  void ConnectTo(const Endpoints& addresses) {
    const std::uint64_t attempt = generation_;
    localTnc_ = NamesThisMachine(url_.host) || OnThisMachine(addresses);
    asio::async_connect(
        socket_, addresses,
        [this, attempt](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
          if (attempt != generation_) return;
          if (error) return Failed(error.message());
          timer_.cancel();
          KeepAlive(socket_, timings_);
          Connected();
        });
  }

  void OpenSerialPort() {
    asio::error_code error;
    serial_.open(url_.device, error);
    using Port = asio::serial_port_base;
    // Each option is set only while there is no error, so the first failure is the one reported.
    // Failed closes a port that opened but refused an option.
    if (!error) serial_.set_option(Port::baud_rate(url_.baud), error);
    if (!error) serial_.set_option(Port::character_size(8), error);
    if (!error) serial_.set_option(Port::parity(Port::parity::none), error);
    if (!error) serial_.set_option(Port::stop_bits(Port::stop_bits::one), error);
    if (!error) serial_.set_option(Port::flow_control(Port::flow_control::none), error);
    if (error) return Failed(url_.device + ": " + error.message());
    Connected();
  }

  void Connected() {
    if (connectedBefore_) ++status_.reconnects;
    connectedBefore_ = true;
    connectedAt_ = std::chrono::steady_clock::now();
    framesBefore_ = times_.Frames();
    status_.state = LinkState::kConnected;
    status_.reason.clear();
    status_.downSince.reset();
    Publish();
    deframer_->Restart();
    if (url_.kind == LinkKind::kAgw) {
      const std::uint64_t connection = generation_;
      asio::async_write(socket_, asio::buffer(agwRequest_),
                        [this, connection](const asio::error_code& error, std::size_t) {
                          if (connection != generation_) return;
                          if (error) Failed(error.message());
                        });
    }
    Read();
  }

  void Read() {
    const std::uint64_t connection = generation_;
    auto received = [this, connection](const asio::error_code& error, std::size_t count) {
      if (connection != generation_) return;
      // Bytes that come along with an error are fed first, so frames completed before a drop are
      // kept.
      if (count > 0) {
        auto problem = deframer_->Feed(std::span(buffer_.data(), count));
        status_.cutFrames = times_.CutFrames();
        if (problem) return Failed(std::move(*problem));
        Publish();
      }
      if (error) {
        return Failed(error == asio::error::eof ? "the TNC closed the connection"
                                                : error.message());
      }
      ReadWhenThereIsRoom();
    };
    if (Serial())
      serial_.async_read_some(asio::buffer(buffer_), received);
    else
      socket_.async_read_some(asio::buffer(buffer_), received);
  }

  // The mailbox is looked at between reads, so it may pass its limit by what one buffer of 65536
  // bytes yields. While it is full no read is pending, and the timer looks again every 20 ms.
  void ReadWhenThereIsRoom() {
    if (!mailbox_.Full()) return Read();
    const std::uint64_t connection = generation_;
    timer_.expires_after(kFullMailboxPause);
    timer_.async_wait([this, connection](const asio::error_code& error) {
      if (error || connection != generation_) return;
      ReadWhenThereIsRoom();
    });
  }

  // Ends the attempt or connection there is: its handlers find a newer generation, and a frame
  // it cut is discarded.
  void Close() {
    ++generation_;
    awaitingAddresses_ = false;
    connectedAt_.reset();
    asio::error_code ignored;
    socket_.close(ignored);
    serial_.close(ignored);
    deframer_->Restart();
  }

  // A connection that brought a frame or stayed up a while was a TNC at work: it went away (a
  // restart, a network that failed for a moment) and is tried again soon.
  bool Worked() const {
    return connectedAt_ &&
           (times_.Frames() > framesBefore_ ||
            std::chrono::steady_clock::now() - *connectedAt_ >= timings_.workingAfter);
  }

  // The connection failed or dropped: the next attempt waits, longer each time until a
  // connection works.
  void Failed(std::string reason) {
    if (Worked()) retryDelay_ = timings_.firstRetry;
    Close();
    const std::uint64_t failed = generation_;
    if (!status_.downSince) status_.downSince = clock_();
    status_.state = LinkState::kRetrying;
    status_.reason = std::move(reason);
    status_.retryAt = std::chrono::steady_clock::now() + retryDelay_;
    Publish();
    timer_.expires_after(retryDelay_);
    timer_.async_wait([this, failed](const asio::error_code& error) {
      if (error || failed != generation_) return;
      Attempt();
    });
    retryDelay_ = std::min<std::chrono::steady_clock::duration>(
        retryDelay_ * 2, localTnc_ ? timings_.longestLocalRetry : timings_.longestRetry);
  }

  LinkUrl url_;
  LinkTimings timings_;
  LookUpHost lookUp_;
  std::optional<LinkCapture> capture_;
  UtcClock clock_;
  FrameTimes times_;
  std::unique_ptr<LinkDeframer> deframer_;
  LinkMailbox mailbox_;
  LinkStatus status_;

  asio::io_context io_;
  // The thread runs until the link ends, also in a moment with nothing to wait for.
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
  asio::ip::tcp::resolver resolver_{io_};  // reads addresses only: it never waits
  asio::ip::tcp::socket socket_{io_};
  asio::serial_port serial_{io_};
  asio::steady_timer timer_{io_};
  std::array<std::uint8_t, 1 << 16> buffer_{};
  const std::array<std::uint8_t, kAgwHeaderLength> agwRequest_ = AgwRawFramesRequest();

  // Handlers of an attempt or connection that has ended find a newer generation and do nothing.
  std::uint64_t generation_ = 0;
  // The lookup of the host there is (at most one), numbered so that an answer posted before it
  // was abandoned is known; ended before io_, so that no answer is posted to a context that is
  // gone. The attempt there is waits for its addresses.
  std::optional<HostLookup> lookup_;
  std::uint64_t lookups_ = 0;
  bool awaitingAddresses_ = false;
  bool connectedBefore_ = false;
  // The connection there is: since when, and how many frames had come before it.
  std::optional<std::chrono::steady_clock::time_point> connectedAt_;
  std::int64_t framesBefore_ = 0;
  // The TNC is on a serial port or on this machine, as its host name resolved last.
  bool localTnc_ = Serial() || NamesThisMachine(url_.host);
  std::chrono::steady_clock::duration retryDelay_ = timings_.firstRetry;

  std::thread thread_;
};

TncLink::TncLink(const LinkUrl& url, std::optional<LinkCapture> capture, UtcClock clock,
                 const LinkTimings& timings, LookUpHost lookUp)
    : connection_(std::make_unique<Connection>(url, std::move(capture), std::move(clock), timings,
                                               std::move(lookUp))) {}

TncLink::~TncLink() = default;

LinkMailbox& TncLink::Mailbox() {
  return connection_->Mailbox();
}

void TncLink::ReconnectNow() {
  connection_->ReconnectNow();
}

}  // namespace morvik
