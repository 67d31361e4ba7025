// libcurl's global state, made once before the program's first call into libcurl, as libcurl
// asks: curl_global_init must not run while another thread uses libcurl, and the initialisation
// of a function's static runs it exactly once, whichever thread comes first.
#pragma once

#include <curl/curl.h>

namespace morvik {

inline bool LibcurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace morvik
