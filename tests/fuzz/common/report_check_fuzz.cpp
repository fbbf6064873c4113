// The log endpoint's parsing of a query string and its check of the report in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view query(reinterpret_cast<const char*>(data), size);
  std::string value;
  if (!QueryValue(query, "log", value)) return 0;
  ReportCheck check = CheckUsageReport(value);
  if (check.verified && (check.fields.size() != 10 || check.signature.size() != 32)) std::abort();
  return 0;
}
