/*
 * Splits the log value at its last "|" into record and signature, splits the record into fields,
 * and runs the field checks in a fixed order, so the reason names the first failure. Only when
 * every check passes is the signature compared, with an MD5 digest that OpenSSL computes over the
 * record converted to the ANSI code page with the salt appended. QueryValue and PercentDecode give
 * the site its query parsing.
 */
#include "report_check.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

#include "common/usage_record.h"
#include "platform/text.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digest is computed with OpenSSL, independently of the programs' own MD5.
std::string Md5HexOf(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned i = 0; i < size; ++i) {
    // "%02x" gives two lowercase digits per byte, 32 in all for MD5, matching the format the
    // signature check demands.
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

bool IsMacText(const std::string& s) {
  // Expects six uppercase hex pairs joined by "-", as "00-1A-2B-3C-4D-5E"; lowercase digits are
  // refused.
  if (s.size() != 17) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i % 3 == 2) {
      if (s[i] != '-') return false;
    } else if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F'))) {
      return false;
    }
  }
  return true;
}

bool IsInt32Text(const std::string& s) {
  std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  // An optional "-", then one to ten digits; the length limit keeps stoll within range, and the
  // range test then refuses values such as "2147483648". A lone "-" or a leading "+" fails.
  if (i == s.size() || s.size() - i > 10) return false;
  if (!std::all_of(s.begin() + static_cast<long>(i), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  long long v = std::stoll(s);
  return v >= -2147483648LL && v <= 2147483647LL;
}

// Takes the check by value, so fields already parsed stay in the rejected result.
ReportCheck Reject(ReportCheck check, std::string reason) {
  check.verified = false;
  check.reason = std::move(reason);
  return check;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" not followed by two hex digits stays literal: "%4" and "%zz" pass unchanged, and "+"
    // is never turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool QueryValue(std::string_view query, std::string_view key, std::string& value) {
  std::size_t pos = 0;
  // Pairs are split at "&" before decoding, so "%26" in a value stays part of it; the first
  // matching key wins, and a key without "=" gives an empty value.
  while (pos <= query.size()) {
    std::size_t end = query.find('&', pos);
    if (end == std::string_view::npos) end = query.size();
    std::string_view pair = query.substr(pos, end - pos);
    std::size_t eq = pair.find('=');
    if (PercentDecode(pair.substr(0, eq)) == key) {
      value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
      return true;
    }
    pos = end + 1;
  }
  return false;
}

ReportCheck CheckUsageReport(std::string_view logValue) {
  ReportCheck check;
  // The last bar is used because the record's own fields are separated by "|".
  std::size_t bar = logValue.rfind('|');
  if (bar == std::string_view::npos) return Reject(check, "no signature");
  check.record = std::string(logValue.substr(0, bar));
  check.signature = std::string(logValue.substr(bar + 1));

  std::size_t start = 0;
  for (;;) {
    std::size_t end = check.record.find('|', start);
    // Empty fields are kept: "a||b" gives "a", "", "b", so ten fields need exactly nine bars.
    check.fields.push_back(check.record.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }

  if (check.signature.size() != 32 ||
      !std::all_of(check.signature.begin(), check.signature.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
    return Reject(check, "signature is not 32 lowercase hexadecimal digits");
  if (!platform::IsValidUtf8(check.record)) return Reject(check, "record is not UTF-8");
  if (check.fields.size() != 10) return Reject(check, "record does not have ten fields");
  const auto& f = check.fields;
  if (f[0].empty()) return Reject(check, "game code is empty");
  if (f[2].empty()) return Reject(check, "event code is empty");
  if (f[3] != platform::WideToUtf8(kUsagePlatformCode)) return Reject(check, "wrong platform code");
  if (!(f[4].empty() && f[5].empty() && f[6].empty() && f[7].empty()))
    return Reject(check, "reserved fields are not empty");
  if (!f[8].empty() && !IsMacText(f[8])) return Reject(check, "machine address malformed");
  if (!IsInt32Text(f[9])) return Reject(check, "time is not a 32-bit decimal number");

  // The record is converted back from UTF-8 to wide text, the salt is appended, and the result is
  // encoded in the ANSI code page before hashing.
  std::string signed_ = platform::WideToAnsi(platform::Utf8ToWide(check.record) + kUsageSalt);
  if (Md5HexOf(signed_) != check.signature) return Reject(check, "signature mismatch");
  check.verified = true;
  check.reason = "ok";
  return check;
}
