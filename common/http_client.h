#pragma once
// The programs' one HTTP client: a GET for an http or https address, the whole answer body back
// as text. One object keeps one internet session for its lifetime; every FetchText opens and
// closes its own connection and request on it. One call at a time per object.
#include <cstddef>
#include <string>

#include "platform/http.h"

class CHttpClient {
 public:
  // Result codes of FetchText.
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;
  static constexpr int kTimedOut = 2;

  // An answer body longer than this is not kept: the request is abandoned and FetchText returns
  // kFailed with an empty text, so an endless or huge answer cannot exhaust memory.
  static constexpr std::size_t kMaxBodyBytes = 16u << 20;

  // Session settings for tests. Zero keeps the platform's default (connect 60 s, send and
  // receive 30 s each); an empty CA file keeps the system's trust store.
  struct Options {
    unsigned connectTimeoutMs = 0;
    unsigned receiveTimeoutMs = 0;
    std::wstring trustedCaFile;
  };

  CHttpClient();
  explicit CHttpClient(const Options& options);
  virtual ~CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // Fetches `url` with GET and puts the body, decoded as UTF-8, into `text`. Returns kOk when
  // the body was read completely (whatever the HTTP status), kTimedOut when the request timed
  // out, kFailed otherwise (not an http/https address, no connection, a TLS failure, a body over
  // kMaxBodyBytes). On failure `text` is empty.
  int FetchText(const std::wstring& url, std::wstring& text);

 private:
  void CloseRequest();

  platform::HINTERNET m_session = nullptr;
  platform::HINTERNET m_connection = nullptr;
  platform::HINTERNET m_request = nullptr;
};
