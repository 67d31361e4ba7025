#include "forward/curl_poster.h"

#include <curl/curl.h>

#include <algorithm>

#include "forward/libcurl_setup.h"
#include "text/program_info.h"

namespace morvik {

namespace {

// How long one wait for the network lasts at most; a stop wakes it at once.
constexpr int kPollMilliseconds = 1000;

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* kept) {
  auto& body = *static_cast<std::string*>(kept);
  const std::size_t length = size * count;
  if (body.size() < kHttpBodyKept) body.append(data, std::min(length, kHttpBodyKept - body.size()));
  return length;
}

}  // namespace

std::string ForwardUserAgent() {
  return "morvik-decoder/" + std::string(kProgramVersion);
}

struct CurlPoster::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  std::string userAgent;
  std::string proxy;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};

  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (multi != nullptr) curl_multi_cleanup(multi);
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

CurlPoster::CurlPoster(const CurlPosterSettings& settings) : handles_(std::make_unique<Handles>()) {
  SetUpLibcurl();
  Handles& h = *handles_;
  h.easy = curl_easy_init();
  h.multi = curl_multi_init();
  if (h.easy == nullptr || h.multi == nullptr) return;
  h.userAgent = ForwardUserAgent();
  h.headers = curl_slist_append(h.headers, "Content-Type: application/x-www-form-urlencoded");
  // libcurl would wait for a "100 Continue" before a body over 1 KiB, which some servers never
  // send.
  h.headers = curl_slist_append(h.headers, "Expect:");
  CURL* easy = h.easy;
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, h.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, h.headers);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &h.body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, h.error);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  if (settings.proxy) {
    h.proxy = *settings.proxy;
    curl_easy_setopt(easy, CURLOPT_PROXY, h.proxy.c_str());
  }
}

CurlPoster::~CurlPoster() = default;

HttpAnswer CurlPoster::PostForm(const std::string& url, std::string_view body) {
  HttpAnswer answer;
  Handles& h = *handles_;
  if (h.easy == nullptr || h.multi == nullptr || h.headers == nullptr) {
    answer.failure = "libcurl could not start";
    return answer;
  }
  if (stopped_) {
    answer.failure = "stopped";
    return answer;
  }
  h.body.clear();
  h.error[0] = '\0';
  curl_easy_setopt(h.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h.easy, CURLOPT_POSTFIELDS, body.data());
  if (const CURLMcode added = curl_multi_add_handle(h.multi, h.easy); added != CURLM_OK) {
    answer.failure = curl_multi_strerror(added);
    return answer;
  }
  std::optional<CURLcode> result;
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
    if (code == CURLM_OK && !stopped_) {
      code = curl_multi_poll(h.multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    if (code != CURLM_OK) {
      answer.failure = curl_multi_strerror(code);
      break;
    }
    if (stopped_) {
      answer.failure = "stopped";
      break;
    }
  }
  curl_multi_remove_handle(h.multi, h.easy);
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
  answer.body = std::move(h.body);
  return answer;
}

void CurlPoster::Stop() {
  stopped_ = true;
  if (handles_->multi != nullptr) curl_multi_wakeup(handles_->multi);
}

}  // namespace morvik
