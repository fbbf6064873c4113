#include "failed_page.h"

#include "platform/text.h"
#include "platform/text_case.h"

namespace {

constexpr wchar_t kDataPrefix[] = L"data:text/html;charset=utf-8,";

// Text for an attribute value or element content. Blanks are written as character references too,
// so that no text of the address shows up as written in the page's own address.
std::wstring EscapeHtml(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&#39;"; break;
      case L' ': out += L"&#32;"; break;
      default:
        if (c < 0x20) out += L"&#" + std::to_wstring(static_cast<int>(c)) + L";";
        else out += c;
    }
  }
  return out;
}

}  // namespace

std::wstring FailedPageHtml(std::wstring_view retryAddress) {
  // Colours of the launcher's artwork: deep green ground, gold frame and labels, pale text.
  std::wstring html =
      L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>页面加载失败</title><style>"
      L"html,body{margin:0;height:100%;overflow:hidden}"
      L"body{background:#0a1d19;background:radial-gradient(ellipse at center,#123530 0%,#061110 100%);"
      L"color:#fff9e0;font-family:\"Microsoft YaHei\",\"Noto Sans CJK SC\",sans-serif;"
      L"display:flex;align-items:center;justify-content:center;text-align:center}"
      L"h1{font-size:20px;font-weight:normal;color:#e1bd6f;margin:0 0 12px}"
      L"p{font-size:13px;color:#c8c2a8;margin:0 0 24px}"
      L"a{display:inline-block;padding:7px 26px;border:1px solid #e1bd6f;border-radius:3px;color:#e1bd6f;"
      L"text-decoration:none;font-size:14px}"
      L"a:hover{background:#e1bd6f;color:#0a1d19}"
      L"</style></head><body><div><h1>页面加载失败</h1><p>无法连接到服务器，请检查网络后重试。</p>"
      L"<a id=\"retry\" href=\"";
  html += EscapeHtml(retryAddress);
  html += L"\">重新加载</a></div></body></html>";
  return html;
}

std::wstring HtmlDataAddress(std::wstring_view html) {
  static const char kHex[] = "0123456789ABCDEF";
  std::wstring out = kDataPrefix;
  for (unsigned char b : platform::WideToUtf8(html)) {
    bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
                 b == '_' || b == '~';
    if (plain) {
      out += static_cast<wchar_t>(b);
    } else {
      out += L'%';
      out += static_cast<wchar_t>(kHex[b >> 4]);
      out += static_cast<wchar_t>(kHex[b & 15]);
    }
  }
  return out;
}

bool IsInlineDocument(std::wstring_view address) { return platform::StartsWithIgnoringCase(address, L"data:"); }
