// Clearing the browser cache with the WebBrowser engine: the Internet cache's entries go, cookies
// stay, the outcome comes back on the UI thread after the call; the cache folder is where the
// system keeps the entries' files.
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <wininet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "native_window_stand_in.h"
#include "win32/browser/install_browser.h"

namespace {

// Puts `body` into the cache as the answer for `url`; the entry's local file name, empty on failure.
std::wstring CacheEntry(const std::wstring& url, const std::string& body) {
  // CreateUrlCacheEntryW only reserves a local file name in the cache folder, with the body's size
  // as the expected size and "html" as the extension; the url gets no entry until
  // CommitUrlCacheEntryW runs after the file is written.
  wchar_t file[MAX_PATH] = {};
  if (!::CreateUrlCacheEntryW(url.c_str(), static_cast<::DWORD>(body.size()), L"html", file, 0)) return {};
  ::HANDLE h = ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  ::DWORD written = 0;
  ::WriteFile(h, body.data(), static_cast<::DWORD>(body.size()), &written, nullptr);
  ::CloseHandle(h);
  ::FILETIME never{};
  // The entry is committed with zero expiry and modified times, and the header block is passed
  // with its length in characters as wcslen gives it.
  static const wchar_t kHeaders[] = L"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  if (!::CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, const_cast<wchar_t*>(kHeaders),
                              static_cast<::DWORD>(wcslen(kHeaders)), nullptr, nullptr))
    return {};
  return file;
}

bool InCache(const std::wstring& url) {
  ::DWORD size = 0;
  // With a null buffer and a size of 0 the call fails when the entry exists, because the entry's
  // data does not fit; ERROR_INSUFFICIENT_BUFFER therefore means present, and any other error
  // means absent.
  if (::GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size)) return true;
  return ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

std::wstring Cookie(const std::wstring& url) {
  wchar_t value[512] = {};
  ::DWORD size = sizeof(value) / sizeof(value[0]);
  // Failure answers an empty string, so a missing cookie and a failing call look the same to the
  // test.
  return ::InternetGetCookieW(url.c_str(), nullptr, value, &size) ? std::wstring(value) : std::wstring();
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix) {
  // An empty prefix answers false; otherwise an empty cache folder would make every file seem to
  // lie inside it.
  return !prefix.empty() && text.size() >= prefix.size() && ::_wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

TEST(BrowserCache, ClearingDeletesTheEntriesKeepsTheCookiesAndAnswersOnTheUiThread) {
  // Both installs come before ClearBrowserCache; the backend is set back to null at the end so
  // later tests start without it.
  platform::headless::Install();
  InstallWin32BrowserBackend();
  const std::wstring pages[] = {L"http://cache.test/a.html", L"http://cache.test/dir/b.html?x=1"};
  std::wstring files[2];
  for (int i = 0; i < 2; ++i) {
    files[i] = CacheEntry(pages[i], "<html>entry " + std::to_string(i) + "</html>");
    ASSERT_FALSE(files[i].empty()) << "the cache takes an entry";
    ASSERT_TRUE(InCache(pages[i]));
  }
  // The expiry makes this a stored cookie and not one that lasts only for the session, so it sits
  // on disk next to the cache that is about to be cleared.
  ASSERT_TRUE(::InternetSetCookieW(L"http://cache.test/", L"seat", L"7; expires=Fri, 01-Jan-2038 00:00:00 GMT"));
  ASSERT_EQ(Cookie(L"http://cache.test/"), L"seat=7");

  const std::wstring folder = platform::BrowserCacheFolder();
  // Entry files are matched against the folder by a case-insensitive prefix, so the folder must
  // use the same separators as the file names the system returned.
  EXPECT_EQ(folder.find(L'/'), std::wstring::npos) << "the system's separators";
  for (const auto& f : files) {
    EXPECT_TRUE(StartsWithIgnoringCase(f, folder))
        << "entry file " << std::string(f.begin(), f.end()) << " lies in the cache folder "
        << std::string(folder.begin(), folder.end());
  }

  // The test's own thread runs PumpUntil, so this is the thread the callback must run on.
  const auto uiThread = std::this_thread::get_id();
  std::optional<bool> outcome;
  std::thread::id calledOn;
  platform::ClearBrowserCache([&](bool ok) {
    outcome = ok;
    calledOn = std::this_thread::get_id();
  });
  // The callback must not have run inside the ClearBrowserCache call itself.
  EXPECT_FALSE(outcome.has_value()) << "the cache is cleared on a worker";
  // PumpUntil dispatches the window and layer messages that carry the outcome back; after 20
  // seconds it gives up and the test stops.
  ASSERT_TRUE(browser_test::PumpUntil([&] { return outcome.has_value(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(*outcome);
  EXPECT_EQ(calledOn, uiThread);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(InCache(pages[i])) << i;
    EXPECT_EQ(::GetFileAttributesW(files[i].c_str()), INVALID_FILE_ATTRIBUTES) << "its file went with it";
  }
  EXPECT_EQ(Cookie(L"http://cache.test/"), L"seat=7") << "cookies are not cache";

  // An empty cache clears as well.
  outcome.reset();
  // A second clear, with both entries already gone, must still report success.
  platform::ClearBrowserCache([&](bool ok) { outcome = ok; });
  ASSERT_TRUE(browser_test::PumpUntil([&] { return outcome.has_value(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(*outcome);
  platform::SetBrowserBackend(nullptr);
}

}  // namespace
