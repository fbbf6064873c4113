#pragma once
// Addresses that pages and modules hand to the client, and whether each is a web address (the
// only kind that may be opened in the default browser or loaded). Shared by every test of a path
// that takes an address from a page or a module.
#include <string>
#include <vector>

struct WebAddressCase {
  std::wstring address;
  bool web;
};

inline const std::vector<WebAddressCase>& WebAddressCases() {
  static const std::vector<WebAddressCase> cases = {
      {L"http://127.0.0.1:18080/forum/", true},
      {L"https://pay.example/bank?x=1&y=a b", true},
      {L"HTTP://HOST.EXAMPLE/", true},
      {L"HtTpS://host.example", true},
      {L"http://user@host.example:8080/p#f", true},
      {L"http://[::1]:8080/", true},
      // Protocol handlers of the desktop that run code, in any case.
      {L"ms-msdt:/id PCWDiagnostic /skip force /param \"IT_BrowseForFile=calc\"", false},
      {L"MS-MSDT:/id PCWDiagnostic", false},
      {L"search-ms:query=x&crumb=location:\\\\evil.example\\share", false},
      {L"Search-Ms:query=x", false},
      {L"shell:startup", false},
      {L"vbscript:msgbox(1)", false},
      {L"VBScript:msgbox(1)", false},
      {L"ms-officecmd:{\"id\":1}", false},
      {L"smb://evil.example/share", false},
      {L"file:///etc/passwd", false},
      {L"FILE:///home", false},
      {L"javascript:alert(1)", false},
      {L"JavaScript:alert(1)", false},
      {L"data:text/html,<script>alert(1)</script>", false},
      // Other schemes are not web pages either.
      {L"mailto:kefu@example.com", false},
      {L"tel:10086", false},
      {L"ftp://files.example/", false},
      {L"x-scheme.v2+a:thing", false},
      {L"httpx://host.example/", false},
      // Nothing may come before the scheme.
      {L" http://host.example/", false},
      {L"\thttps://host.example/", false},
      {L"\nhttp://host.example/", false},
      {L"\x01http://host.example/", false},
      {L"\x7Fhttp://host.example/", false},
      {L" ms-msdt:/id PCWDiagnostic", false},
      {L"\tshell:startup", false},
      // Nor a control character anywhere after it.
      {L"http://host.example/\r\nshell:startup", false},
      {L"http://host.example/a\vb", false},
      // A web address has "//" and a host.
      {L"http:evil.example", false},
      {L"https:evil.example/x", false},
      {L"http:/evil.example", false},
      {L"http:\\\\evil.example\\x", false},
      {L"http:///path", false},
      {L"http://", false},
      {L"https://?q=1", false},
      {L"http://\\\\evil.example\\share", false},
      {L"http://:80/", false},
      {L"http://user@/x", false},
      {L"http://ho st/", false},
      {L"http:/", false},
      {L"http ://host.example/", false},
      {L"ht tp://host.example/", false},
      {L"1http://host.example/", false},
      // Shares, paths and programs.
      {L"\\\\host\\share", false},
      {L"\\\\host\\share\\setup.exe", false},
      {L"C:\\Windows\\System32\\calc.exe", false},
      {L"/usr/bin/xterm", false},
      {L"calc.exe", false},
      {L"", false},
  };
  return cases;
}
