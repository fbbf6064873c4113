#pragma once
// MD5 (RFC 1321) and the programs' textual digest of wide text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  Md5();
  void Update(const void* data, std::size_t size);
  Digest Final();

  static Digest Of(std::string_view bytes);

 private:
  std::uint32_t m_state[4];
  std::uint64_t m_length = 0;  // bytes so far
  std::uint8_t m_block[64];
  std::size_t m_used = 0;      // bytes waiting in m_block
};

// The digest as 32 lowercase hexadecimal digits.
std::string Md5Hex(const Md5::Digest& digest);

// The digest of `text` converted to code page 936 (GBK) bytes, up to the first zero byte, as
// 32 lowercase hexadecimal digits.
std::wstring Md5Text(std::wstring text);
