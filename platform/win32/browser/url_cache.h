#pragma once
// The system's Internet cache (the WinInet cache the WebBrowser control keeps its files in).
#include <string>

namespace platform::win32 {

// Deletes every entry of the content cache; cookies stay. True when every entry went (an empty
// cache included). Any thread: it blocks on the disk.
bool DeleteUrlCacheEntries();

// The folder of the temporary Internet files (with '\' separators); empty when the system names
// none.
std::wstring InternetCacheFolder();

}  // namespace platform::win32
