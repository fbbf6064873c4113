// The module's GET over libcurl.
#include <curl/curl.h>

#include "svcchat_http.h"

namespace svcchat {
namespace {

// libcurl's global state is set up once, when the module is loaded.
struct CurlGlobal {
  // Runs during static initialisation when the module is loaded, so it comes before any FetchBody
  // call, including those on the polling thread.
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
} g_curl;

// Appends while fewer than 4096 bytes are held, so one chunk may overshoot (4000 held plus 500
// gives 4500) and later chunks are dropped; it still reports every byte taken, since a shorter
// count makes libcurl abort.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  std::string& body = *static_cast<std::string*>(out);
  if (body.size() < 4096) body.append(data, size * count);
  return size * count;
}

}  // namespace

std::string FetchBody(const std::string& host, const std::string& path) {
  std::string body;
  CURL* curl = curl_easy_init();
  if (!curl) return body;
  const std::string url = "http://" + host + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Stops libcurl from using signals for its time-outs, as calls come from the polling thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 3000L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  // A failure or time-out yields an empty body, which callers never take for "1".
  if (curl_easy_perform(curl) != CURLE_OK) body.clear();
  curl_easy_cleanup(curl);
  return body;
}

}  // namespace svcchat
