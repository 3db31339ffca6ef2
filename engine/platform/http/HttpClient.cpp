#include "engine/platform/http/HttpClient.h"

#include <curl/curl.h>

namespace engine {

HttpClient::HttpClient() : easy_(curl_easy_init()), multi_(curl_multi_init()) {}

HttpClient::~HttpClient() {
  // The multi handle holds the open connections: closing it closes them.
  if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

}  // namespace engine
