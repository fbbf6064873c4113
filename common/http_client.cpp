/*
 * Wraps the platform's internet calls for a single GET. The session is opened and configured once
 * in the constructor. FetchText parses the address, connects, opens and sends the request, reads
 * the body chunk by chunk through HttpAnswerText and then decodes it. The connection and request
 * handles live in members for one call only, and CloseRequest releases them, request first, on
 * every path that opened them; only the destructor closes the session.
 */
#include "common/http_client.h"

#include "common/url_parts.h"
#include "platform/text.h"

using namespace platform;

namespace {

const wchar_t kUserAgent[] =
    L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";
const wchar_t* const kHeaders[] = {
    L"Accept: *,*/*",
    L"Accept-Language: zh-cn",
    L"Content-Type: application/x-www-form-urlencoded",
};

}  // namespace

CHttpClient::CHttpClient() : CHttpClient(Options{}) {}

CHttpClient::CHttpClient(const Options& options) {
  // If the session cannot be opened, the options are skipped and every FetchText returns kFailed.
  m_session = InternetOpen(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
  if (!m_session) return;
  if (options.connectTimeoutMs) {
    DWORD ms = options.connectTimeoutMs;
    InternetSetOption(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms);
  }
  auto set = [this](DWORD option, unsigned value) {
    DWORD v = value;
    InternetSetOption(m_session, option, &v, sizeof v);
  };
  // One value sets both the send and the receive time limit.
  if (options.receiveTimeoutMs) {
    set(INTERNET_OPTION_SEND_TIMEOUT, options.receiveTimeoutMs);
    set(INTERNET_OPTION_RECEIVE_TIMEOUT, options.receiveTimeoutMs);
  }
  if (options.requestTimeoutMs) set(INTERNET_OPTION_REQUEST_TIMEOUT, options.requestTimeoutMs);
  if (options.lowSpeedBytesPerSecond) set(INTERNET_OPTION_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
  if (options.lowSpeedTimeMs) set(INTERNET_OPTION_LOW_SPEED_TIME, options.lowSpeedTimeMs);
  if (options.cancel) {
    const std::atomic<bool>* flag = options.cancel;
    // The option is given the address of the flag.
    InternetSetOption(m_session, INTERNET_OPTION_CANCEL_FLAG, &flag, sizeof flag);
  }
  if (!options.trustedCaFile.empty()) {
    InternetSetOption(m_session, INTERNET_OPTION_TRUSTED_CA_FILE, options.trustedCaFile.c_str(),
                      static_cast<DWORD>(options.trustedCaFile.size()));
  }
}

CHttpClient::~CHttpClient() {
  CloseRequest();
  if (m_session) {
    InternetCloseHandle(m_session);
    m_session = nullptr;
  }
}

void CHttpClient::CloseRequest() {
  if (m_request) {
    InternetCloseHandle(m_request);
    m_request = nullptr;
  }
  if (m_connection) {
    InternetCloseHandle(m_connection);
    m_connection = nullptr;
  }
}

int CHttpClient::FetchText(const std::wstring& url, std::wstring& text) {
  text.clear();
  UrlParts parts;
  if (!ParseUrl(url, parts) ||
      (parts.service != UrlService::Http && parts.service != UrlService::Https))
    return kFailed;

  const bool secure = parts.service == UrlService::Https;
  // The error is read before CloseRequest, so the result reflects the failing call; only a timeout
  // error maps to kTimedOut.
  auto failed = [this] {
    DWORD error = InternetGetLastError();
    CloseRequest();
    return error == ERROR_INTERNET_TIMEOUT ? kTimedOut : kFailed;
  };
  if (!m_session) return kFailed;

  m_connection = InternetConnect(
      m_session, parts.server, parts.port, L"", L"", INTERNET_SERVICE_HTTP,
      INTERNET_FLAG_KEEP_CONNECTION | (secure ? INTERNET_FLAG_SECURE : 0), 1);
  if (!m_connection) return failed();

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
  if (secure) flags |= INTERNET_FLAG_SECURE | INTERNET_FLAG_IGNORE_CERT_CN_INVALID;
  m_request = HttpOpenRequest(m_connection, L"GET", parts.object, L"", L"", nullptr, flags, 1);
  if (!m_request) return failed();

  for (const wchar_t* header : kHeaders) {
    // A header that is already present is not added again, and a failure to add one aborts the
    // request.
    if (!HttpAddRequestHeaders(m_request, header, HTTP_ADDREQ_FLAG_ADD_IF_NEW)) return failed();
  }
  if (!HttpSendRequest(m_request, L"", nullptr, 0)) return failed();

  // The body is read 1024 bytes at a time; a zero byte ends the piece it is in, later pieces
  // are still kept.
  HttpAnswerText answer;
  unsigned char chunk[HttpAnswerText::kReadChunk];
  for (;;) {
    DWORD n = 0;
    if (!InternetReadFile(m_request, chunk, HttpAnswerText::kReadChunk, &n)) return failed();
    // A read of zero bytes marks the end of the body.
    if (n == 0) break;
    if (!answer.AddRead(chunk, n)) {
      // Over the size limit, the request is closed without consulting the last error, so this is
      // always kFailed.
      CloseRequest();
      return kFailed;
    }
  }
  const std::string& body = answer.bytes();
  // The text stays empty until here; the kept bytes are decoded only once the whole body has
  // arrived.
  text = Utf8ToWide(body);
  CloseRequest();
  return kOk;
}
