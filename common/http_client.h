#pragma once
// The programs' one HTTP client: a GET for an http or https address, the whole answer body back
// as text. One object keeps one internet session for its lifetime; every FetchText opens and
// closes its own connection and request on it. One call at a time per object.
#include <atomic>
#include <cstddef>
#include <string>

#include "common/http_answer_text.h"
#include "platform/http.h"

class CHttpClient {
 public:
  // Result codes of FetchText.
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;
  static constexpr int kTimedOut = 2;

  // An answer of more than this many bytes (counted as received, zero bytes included) is not
  // kept: the request is abandoned and FetchText returns kFailed with an empty text, so an
  // endless or huge answer cannot exhaust memory or time.
  static constexpr std::size_t kMaxBodyBytes = HttpAnswerText::kMaxBodyBytes;

  // Session settings. Zero keeps the platform's default (platform/http.h: connect 10 s, 10 s
  // without a byte, under 1 byte/s over 10 s, 30 s for a whole request); an empty CA file keeps
  // the system's trust store. `cancel`, when given, abandons a request under way as soon as it
  // turns true (FetchText then returns kFailed); it must outlive the client.
  struct Options {
    unsigned connectTimeoutMs = 0;
    unsigned receiveTimeoutMs = 0;
    unsigned requestTimeoutMs = 0;
    unsigned lowSpeedBytesPerSecond = 0;
    unsigned lowSpeedTimeMs = 0;
    std::wstring trustedCaFile;
    const std::atomic<bool>* cancel = nullptr;
  };

  CHttpClient();
  explicit CHttpClient(const Options& options);
  virtual ~CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // Fetches `url` with GET and puts the body, decoded as UTF-8, into `text`. Returns kOk when
  // the body was read completely (whatever the HTTP status), kTimedOut when the request ran
  // into one of its time limits, kFailed otherwise (not an http/https address, no connection,
  // a TLS failure, an answer that breaks off in its head, a body over kMaxBodyBytes, a
  // cancelled request). On failure `text` is empty.
  int FetchText(const std::wstring& url, std::wstring& text);

 private:
  void CloseRequest();

  platform::HINTERNET m_session = nullptr;
  platform::HINTERNET m_connection = nullptr;
  platform::HINTERNET m_request = nullptr;
};
