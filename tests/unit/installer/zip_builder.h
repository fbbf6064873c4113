#pragma once
// Builds zip archives for tests, including damaged and hostile ones.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testzip {

struct Entry {
  std::string name{};
  std::string data{};
  std::uint16_t versionMadeBy = 20;  // host 0 (MS-DOS)
  std::uint32_t externalAttributes = 0x20;
  std::uint32_t dosDateTime = (44u << 25) | (6u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 10u;  // 2024-06-15 13:45:20
  std::string localExtra{};                    // local extra field bytes
  std::optional<std::uint32_t> crcOverride{};  // stored CRC-32 instead of the real one
  std::optional<std::uint64_t> sizeOverride{}; // declared uncompressed size instead of the real one
};

// Writes the archive; returns false when minizip refuses.
bool Write(const std::string& path, const std::vector<Entry>& entries);

// An extra-field block: 2-byte tag, 2-byte size, data.
std::string ExtraBlock(std::uint16_t tag, const std::string& data);
// A "UT" block with the flag byte and the given 32-bit times.
std::string UtBlock(std::uint8_t flags, const std::vector<std::int32_t>& times);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Offsets of every central-directory header ("PK\1\2") in an archive's bytes.
std::vector<std::size_t> CentralHeaders(const std::string& zip);

}  // namespace testzip
