#include "forward/forwarder.h"

#include <utility>
#include <vector>

#include "forward/retry_policy.h"

namespace morvik {

namespace {

constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

constexpr std::string_view kNoUtcTime = "no reception time";

// Why a frame cannot be queued, or empty when it can.
std::string_view UnusableReason(const ForwardedFrame& frame) {
  if (frame.ax25.empty()) return "an empty frame";
  if (frame.ax25.size() > kForwardFrameMost) return "a frame longer than 65536 bytes";
  if (frame.time.size() > kForwardTimeMost || !SidsTimestamp(frame.time)) return kNoUtcTime;
  return {};
}

}  // namespace

Forwarder::Forwarder(ForwardJournal journal, std::unique_ptr<HttpPoster> poster, std::string url,
                     SidsStation station, const ForwardTimings& timings)
    : url_(std::move(url)),
      station_(std::move(station)),
      timings_(timings),
      poster_(std::move(poster)),
      journal_(std::move(journal)) {
  status_.pending = journal_.PendingCount();
  status_.restored = journal_.Recovery().restored;
  status_.pushedOut = static_cast<std::int64_t>(journal_.Recovery().pushedOut);
  thread_ = std::thread([this] { Run(); });
}

Forwarder::~Forwarder() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  poster_->Stop();
  thread_.join();
}

std::optional<IoError> Forwarder::Enqueue(std::span<const ForwardedFrame> frames) {
  std::vector<ForwardedFrame> usable;
  std::int64_t unusable = 0;
  std::optional<JournalProblem> logged;
  const std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::string_view reason = UnusableReason(frames[i]);
    if (reason.empty()) {
      if (unusable > 0) usable.push_back(frames[i]);
      continue;
    }
    // The frames before the first unusable one are copied only now.
    if (unusable++ == 0)
      usable.assign(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i));
    if (auto problem = journal_.LogDropped(frames[i], reason)) logged = std::move(problem);
  }
  const std::span<const ForwardedFrame> queued = unusable > 0 ? usable : frames;
  std::variant<AppendReport, IoError> appended = journal_.Append(station_, queued);
  std::optional<IoError> error;
  {
    const std::lock_guard statusLock(statusMutex_);
    status_.unusable += unusable;
    if (auto* report = std::get_if<AppendReport>(&appended)) {
      status_.queued += static_cast<std::int64_t>(queued.size());
      status_.pushedOut += static_cast<std::int64_t>(report->pushedOut);
    } else {
      status_.notQueued += static_cast<std::int64_t>(queued.size());
      error = std::get<IoError>(appended);
    }
  }
  if (auto* report = std::get_if<AppendReport>(&appended)) {
    NoteJournal(report->problem ? report->problem : logged);
  } else {
    NoteJournal(JournalProblem{journal_.JournalPath(), *error});
  }
  NotePending();
  wake_.notify_all();
  return error;
}

ForwardStatus Forwarder::Status() const {
  const std::lock_guard lock(statusMutex_);
  return status_;
}

bool Forwarder::WaitUntilEmpty(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return emptied_.wait_until(lock, deadline, [this] { return journal_.PendingCount() == 0; });
}

void Forwarder::NoteJournal(const std::optional<JournalProblem>& problem) {
  const std::lock_guard lock(statusMutex_);
  status_.journalProblem =
      problem ? CannotWriteText(problem->path, problem->error.description) : std::string();
}

void Forwarder::NotePending() {
  {
    const std::lock_guard lock(statusMutex_);
    status_.pending = journal_.PendingCount();
  }
  if (journal_.PendingCount() == 0) emptied_.notify_all();
}

void Forwarder::Run() {
  std::chrono::milliseconds backoff = timings_.firstRetry;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait(lock, [this] { return stopping_ || journal_.PendingCount() > 0; });
    if (stopping_) return;
    SendOldest(lock, backoff);
  }
}

// With mutex_ held, which it lets go during the post and the wait.
void Forwarder::SendOldest(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds& backoff) {
  const std::uint64_t sequence = *journal_.OldestSequence();
  std::variant<PendingFrame, IoError> oldest = journal_.Oldest();
  if (auto* error = std::get_if<IoError>(&oldest)) {
    NoteJournal(
        journal_.MarkDropped(sequence, {}, "cannot be read from the queue: " + error->description));
    {
      const std::lock_guard statusLock(statusMutex_);
      ++status_.unreadable;
    }
    NotePending();
    return;
  }
  const PendingFrame& frame = std::get<PendingFrame>(oldest);
  const std::optional<SidsRequest> request = BuildSidsRequest(url_, frame.station, frame.frame);
  if (!request) {
    NoteJournal(journal_.MarkDropped(sequence, frame.frame, kNoUtcTime));
    {
      const std::lock_guard statusLock(statusMutex_);
      ++status_.unusable;
    }
    NotePending();
    return;
  }

  {
    const std::lock_guard statusLock(statusMutex_);
    status_.posting = true;
  }
  lock.unlock();
  const HttpAnswer answer = poster_->Post(request->url, kFormType, request->body);
  lock.lock();
  {
    const std::lock_guard statusLock(statusMutex_);
    status_.posting = false;
  }
  if (stopping_) return;

  const AnswerJudgement judgement = JudgeAnswer(answer);
  if (judgement.verdict == AnswerVerdict::kRetry) {
    const std::chrono::milliseconds wait = RetryWait(backoff, answer.retryAfterSeconds, timings_);
    backoff = NextBackoff(backoff, timings_);
    const auto retryAt = std::chrono::steady_clock::now() + wait;
    {
      const std::lock_guard statusLock(statusMutex_);
      ++status_.retries;
      status_.lastError = judgement.reason;
      status_.waiting = true;
      status_.retryAt = retryAt;
    }
    wake_.wait_until(lock, retryAt, [this] { return stopping_; });
    const std::lock_guard statusLock(statusMutex_);
    status_.waiting = false;
    return;
  }
  backoff = timings_.firstRetry;
  // A frame pushed out of a full queue while it was being sent is counted as pushed out.
  if (journal_.OldestSequence() != sequence) return;
  if (judgement.verdict == AnswerVerdict::kSent) {
    NoteJournal(journal_.MarkSent(sequence));
    const std::lock_guard statusLock(statusMutex_);
    ++status_.sent;
  } else {
    NoteJournal(journal_.MarkDropped(sequence, frame.frame, judgement.reason));
    const std::lock_guard statusLock(statusMutex_);
    ++status_.rejected;
    status_.lastError = judgement.reason;
  }
  NotePending();
}

}  // namespace morvik
