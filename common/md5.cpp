/*
 * Computes MD5 digests incrementally. Update gathers input into 64-byte blocks and hands each
 * complete block to Transform, which mixes it into the four-word state. Final appends the padding
 * and the bit length through Update, then writes the state out as 16 bytes. Md5::Of, Md5Hex and
 * Md5Text are one-shot helpers built on top; Md5Text first converts wide text to code-page bytes.
 * Update and Final are called in that order on one object, and the object is not reset after
 * Final.
 */
#include "common/md5.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace {

// Every shift used here is between 4 and 23, so neither shift reaches 32, which would be undefined
// for a 32-bit value.
inline std::uint32_t Rotl(std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// Assembles the word byte by byte, so the input is read little-endian whatever the host's byte
// order.
inline std::uint32_t LoadLe(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The four rounds of RFC 1321, section 3.4. F and G are written so that the compiler can keep
// the dependency chain on the previous word short.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to two statements without braces, so it is only used as a complete statement. Each step
// adds the round function, a message word and a constant, rotates, then adds b.
#define MD5_STEP(f, a, b, c, d, x, t, s) \
  a += f(b, c, d) + (x) + (t);           \
  a = Rotl(a, s) + (b)

// Processes `count` 64-byte blocks.
void Transform(std::uint32_t state[4], const std::uint8_t* data, std::size_t count) {
  // The state is loaded once and written back only after the last block, so a multi-block call
  // keeps it in locals throughout.
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (; count > 0; --count, data += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe(data + 4 * i);
    // The block's starting values are kept so they can be added back after the 64 steps.
    const std::uint32_t aa = a, bb = b, cc = c, dd = d;

    // Each step shifts the roles of the four words from (a,b,c,d) to (d,a,b,c), and the four
    // rounds take the message words in different orders.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

    MD5_STEP(MD5_G, a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

    MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

    MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);

    // Adds the starting values back in; without this, the block's result would not depend on the
    // previous blocks.
    a += aa;
    b += bb;
    c += cc;
    d += dd;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I
#undef MD5_STEP

}  // namespace

// The four standard starting words; m_length and m_used start at zero from their member
// initializers.
Md5::Md5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_block{} {}

void Md5::Update(const void* data, std::size_t size) {
  auto* p = static_cast<const std::uint8_t*>(data);
  // The total is counted before buffering, so Final's bit length covers every byte passed in,
  // whether it was buffered or transformed directly.
  m_length += size;
  // Tops up a partly filled block first. For example, with 60 bytes waiting and 10 new ones, 4
  // complete the block and are transformed, and the remaining 6 fall through.
  if (m_used > 0) {
    std::size_t take = std::min(size, sizeof m_block - m_used);
    std::memcpy(m_block + m_used, p, take);
    m_used += take;
    p += take;
    size -= take;
    // Still short of a full block, so everything given is now buffered and nothing is transformed.
    if (m_used < sizeof m_block) return;
    Transform(m_state, m_block, 1);
    m_used = 0;
  }
  // Whole blocks are transformed straight from the input without copying. For example, 150 bytes
  // give 2 blocks (128 bytes), and the 22 left over are buffered.
  if (size >= 64) {
    Transform(m_state, p, size / 64);
    p += size & ~std::size_t{63};
    size &= 63;
  }
  std::memcpy(m_block, p, size);
  m_used = size;
}

Md5::Digest Md5::Final() {
  // Captured before padding, because the padding and length go through Update, which keeps adding
  // to m_length.
  const std::uint64_t bits = m_length * 8;
  static const std::uint8_t kPad[64] = {0x80};
  // A 0x80 byte, then zeros until 56 bytes of the block are used. With 55 waiting, 1 byte is
  // added; with 56 waiting, 64 are added, spilling into a second block; with 0 waiting, 56 are
  // added.
  Update(kPad, m_used < 56 ? 56 - m_used : 120 - m_used);
  std::uint8_t len[8];
  // The bit count is stored little-endian. These 8 bytes fill the block to exactly 64, so it is
  // transformed and m_used returns to 0.
  for (int i = 0; i < 8; ++i) len[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  Update(len, 8);
  Digest out;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<std::uint8_t>(m_state[i] >> (8 * k));
  return out;
}

Md5::Digest Md5::Of(std::string_view bytes) {
  Md5 md5;
  md5.Update(bytes.data(), bytes.size());
  return md5.Final();
}

std::string Md5Hex(const Md5::Digest& digest) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (std::uint8_t b : digest) {
    // The high nibble comes first, so the byte 0x3c becomes "3c".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return out;
}

std::wstring Md5Text(std::wstring text) {
  std::string bytes = platform::WideToAnsi(text);
  // Truncates at the first zero byte of the converted text, so any characters after an embedded
  // null are not hashed.
  bytes.resize(std::strlen(bytes.c_str()));
  std::string hex = Md5Hex(Md5::Of(bytes));
  // Hex digits are ASCII, so widening each char gives the same text.
  return std::wstring(hex.begin(), hex.end());
}
