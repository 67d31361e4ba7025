#include "net/curl_poster.h"

#include <curl/curl.h>

#include <algorithm>

#include "net/libcurl_ready.h"
#include "text/program_info.h"

namespace morvik {

namespace {

// How long one wait for the network lasts at most; a stop wakes it at once.
constexpr int kPollMilliseconds = 1000;
// The same while the caller lets window events run during the wait.
constexpr int kPollWhileWaitingMilliseconds = 100;

struct KeptBody {
  std::string text;
  std::size_t most = 0;
};

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* kept) {
  auto& body = *static_cast<KeptBody*>(kept);
  const std::size_t length = size * count;
  if (body.text.size() < body.most)
    body.text.append(data, std::min(length, body.most - body.text.size()));
  return length;
}

// A server on this machine is never reached through a proxy.
bool OnThisMachine(const std::string& url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  char* host = nullptr;
  bool local = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    const std::string_view name(host);
    local = name == "localhost" || name.starts_with("127.") || name == "[::1]";
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return local;
}

}  // namespace

std::string ProgramUserAgent() {
  return "morvik-decoder/" + std::string(kProgramVersion);
}

struct CurlPoster::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::string userAgent;
  std::optional<std::string> proxy;
  KeptBody body;
  char error[CURL_ERROR_SIZE] = {};

  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (multi != nullptr) curl_multi_cleanup(multi);
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
};

CurlPoster::CurlPoster(const CurlPosterSettings& settings)
    : handles_(std::make_unique<Handles>()), bodyKept_(settings.bodyKept) {
  if (!LibcurlReady()) return;
  Handles& h = *handles_;
  h.easy = curl_easy_init();
  h.multi = curl_multi_init();
  if (h.easy == nullptr || h.multi == nullptr) return;
  h.userAgent = ProgramUserAgent();
  h.proxy = settings.proxy;
  CURL* easy = h.easy;
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, h.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &h.body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, h.error);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
}

CurlPoster::~CurlPoster() = default;

HttpAnswer CurlPoster::Post(const std::string& url, std::string_view contentType,
                            std::string_view body) {
  HttpAnswer answer;
  Handles& h = *handles_;
  if (h.easy == nullptr || h.multi == nullptr) {
    answer.failure = "libcurl could not start";
    return answer;
  }
  if (stopped_) {
    answer.failure = "stopped";
    return answer;
  }
  // libcurl would wait for a "100 Continue" before a body over 1 KiB, which some servers never
  // send.
  const std::string type = "Content-Type: " + std::string(contentType);
  curl_slist* headers = curl_slist_append(nullptr, type.c_str());
  if (headers != nullptr) headers = curl_slist_append(headers, "Expect:");
  if (headers == nullptr) {
    answer.failure = "libcurl could not start";
    return answer;
  }
  h.body = KeptBody{{}, bodyKept_};
  h.error[0] = '\0';
  curl_easy_setopt(h.easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h.easy, CURLOPT_URL, url.c_str());
  if (OnThisMachine(url))
    curl_easy_setopt(h.easy, CURLOPT_PROXY, "");
  else if (h.proxy)
    curl_easy_setopt(h.easy, CURLOPT_PROXY, h.proxy->c_str());
  else
    curl_easy_setopt(h.easy, CURLOPT_PROXY, nullptr);
  curl_easy_setopt(h.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h.easy, CURLOPT_POSTFIELDS, body.data());
  std::optional<CURLcode> result;
  if (const CURLMcode added = curl_multi_add_handle(h.multi, h.easy); added != CURLM_OK) {
    answer.failure = curl_multi_strerror(added);
  } else {
    const int poll = whileWaiting_ ? kPollWhileWaitingMilliseconds : kPollMilliseconds;
    for (;;) {
      int running = 0;
      CURLMcode code = curl_multi_perform(h.multi, &running);
      if (code == CURLM_OK && running == 0) {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(h.multi, &left)) {
          if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        if (!result) answer.failure = "the transfer ended without a result";
        break;
      }
      if (code == CURLM_OK && !stopped_) code = curl_multi_poll(h.multi, nullptr, 0, poll, nullptr);
      if (code != CURLM_OK) {
        answer.failure = curl_multi_strerror(code);
        break;
      }
      if (stopped_) {
        answer.failure = "stopped";
        break;
      }
      if (whileWaiting_) whileWaiting_();
    }
    curl_multi_remove_handle(h.multi, h.easy);
  }
  curl_easy_setopt(h.easy, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  if (!result) return answer;
  if (*result != CURLE_OK) {
    answer.failure = h.error[0] != '\0' ? h.error : curl_easy_strerror(*result);
    return answer;
  }
  long status = 0;
  curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  if (answer.status == 0) answer.failure = "an answer without an HTTP status";
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(h.easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
    answer.retryAfterSeconds = static_cast<std::int64_t>(retryAfter);
  answer.body = std::move(h.body.text);
  return answer;
}

void CurlPoster::Stop() {
  stopped_ = true;
  if (handles_->multi != nullptr) curl_multi_wakeup(handles_->multi);
}

}  // namespace morvik
