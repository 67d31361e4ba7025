#include "influx/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <type_traits>

namespace morvik {

static_assert(std::is_same_v<curl_off_t, std::int64_t>, "the progress callback's type");

namespace {

// libcurl's global set-up, once per process before the first handle, on whichever thread comes
// first.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// The body as far as it is kept; the rest is read and let go.
struct KeptBody {
  std::string& text;
  std::size_t most;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<KeptBody*>(user);
  const std::size_t bytes = size * count;
  if (body.text.size() < body.most) {
    body.text.append(data, std::min(bytes, body.most - body.text.size()));
  }
  return bytes;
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

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void Add(const std::string& header) { list = curl_slist_append(list, header.c_str()); }
};

}  // namespace

int CurlPoster::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& poster = *static_cast<const CurlPoster*>(user);
  if (poster.whileWaiting_) poster.whileWaiting_();
  return poster.cancelled_ ? 1 : 0;
}

CurlPoster::CurlPoster(HttpTimeouts timeouts, std::size_t mostReplyBytes)
    : timeouts_(timeouts), mostReplyBytes_(mostReplyBytes) {
  if (CurlReady()) curl_ = curl_easy_init();
}

CurlPoster::~CurlPoster() {
  if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

HttpReply CurlPoster::Post(const std::string& url, std::string_view contentType,
                           std::string_view body) {
  HttpReply reply;
  auto* curl = static_cast<CURL*>(curl_);
  if (curl == nullptr) {
    reply.failure = "libcurl could not be started";
    return reply;
  }
  if (cancelled_) {
    reply.failure = "cancelled";
    return reply;
  }
  char error[CURL_ERROR_SIZE] = {};
  KeptBody kept{reply.body, mostReplyBytes_};
  HeaderList headers;
  headers.Add("Content-Type: " + std::string(contentType));
  // No "Expect: 100-continue" round trip before a large body.
  headers.Add("Expect:");
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.request.count()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &kept);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  if (OnThisMachine(url)) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    reply.body.clear();
    reply.failure = error[0] != '\0' ? error : curl_easy_strerror(result);
    return reply;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

}  // namespace morvik
