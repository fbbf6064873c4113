#pragma once
// The page the access dialog shows when the access page cannot be loaded: in the launcher's
// colours, saying so, with a link that loads the access address again. Plain string rules; the
// page itself is failed_page.html.
#include <optional>
#include <string>
#include <string_view>

// The name of the page as an HTML resource of the Windows program.
inline constexpr wchar_t kFailedPageResource[] = L"FAILEDPAGE.HTM";

// The page's HTML with `retryAddress` in its link, escaped for the attribute.
std::wstring FailedPageHtml(std::wstring_view retryAddress);

// The address that shows the page with `retryAddress` in its link. Where the program carries
// the page as a resource (`resourceAddress`), that address and the retry address
// percent-encoded after "#", which the page's script takes when it is a web address; otherwise
// an inline document of the HTML.
std::wstring FailedPageAddress(std::wstring_view retryAddress, const std::optional<std::wstring>& resourceAddress);

// The same, with the resource address the platform gives.
std::wstring FailedPageAddress(std::wstring_view retryAddress);

// An address that carries `html` itself ("data:text/html;charset=utf-8," and the document's UTF-8
// bytes, percent-encoded except letters, digits and "-._~").
std::wstring HtmlDataAddress(std::wstring_view html);

// Whether `address` is a page of the program's own (an inline document or a resource), whose
// failure must never load the failed page again.
bool IsOwnPage(std::wstring_view address);
