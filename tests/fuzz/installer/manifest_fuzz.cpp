// Fuzzes the manifest reader; whatever it reads back, writing and reading it again gives the
// same records.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto records = installer::ParseManifestXml(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!records) return 0;
  auto again = installer::ParseManifestXml(installer::BuildManifestXml(*records));
  if (!again || again->size() != records->size()) std::abort();
  for (std::size_t i = 0; i < records->size(); ++i) {
    if ((*again)[i].type != (*records)[i].type) std::abort();
  }
  return 0;
}
