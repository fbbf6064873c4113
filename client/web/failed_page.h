#pragma once
// The page the access dialog shows when the access page cannot be loaded: in the launcher's
// colours, saying so, with a link that loads the access address again. Plain string rules.
#include <string>
#include <string_view>

// The page's HTML; `retryAddress` is escaped for the link.
std::wstring FailedPageHtml(std::wstring_view retryAddress);

// An address that carries `html` itself ("data:text/html;charset=utf-8," and the document's UTF-8
// bytes, percent-encoded except letters, digits and "-._~").
std::wstring HtmlDataAddress(std::wstring_view html);

// Whether `address` is such an inline document (so a failure of it never loops).
bool IsInlineDocument(std::wstring_view address);
