#pragma once
// Checking one usage report as the log service receives it: the value of the query key "log",
// "record|signature", where the record has ten fields and the signature is the MD5 digest of
// the record's GBK bytes followed by the shared salt.
#include <string>
#include <string_view>
#include <vector>

struct ReportCheck {
  bool verified = false;
  std::string reason;  // "ok", or what was wrong first
  std::string record;  // UTF-8
  std::string signature;
  std::vector<std::string> fields;
};

// `logValue` is the decoded value of "log" (UTF-8 bytes).
ReportCheck CheckUsageReport(std::string_view logValue);

// The value of `key` in a raw query string ("a=1&log=..."), percent-decoded ("+" stays "+");
// false when the key is absent.
bool QueryValue(std::string_view query, std::string_view key, std::string& value);

std::string PercentDecode(std::string_view text);
