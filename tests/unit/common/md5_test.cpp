#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "common/md5.h"

namespace {

std::string OpenSslMd5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  Md5::Digest d{};
  std::copy(digest, digest + 16, d.begin());
  return Md5Hex(d);
}

struct Vector {
  const wchar_t* text;
  const wchar_t* digest;
};

// RFC 1321, appendix A.5.
const Vector kRfc1321[] = {
    {L"", L"d41d8cd98f00b204e9800998ecf8427e"},
    {L"a", L"0cc175b9c0f1b6a831c399e269772661"},
    {L"abc", L"900150983cd24fb0d6963f7d28e17f72"},
    {L"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
    {L"abcdefghijklmnopqrstuvwxyz", L"c3fcd3d76192e4007dfb496cca67e13b"},
    {L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     L"d174ab98d277d9f5a5611c2c9f419d9f"},
    {L"1234567890123456789012345678901234567890"
     L"1234567890123456789012345678901234567890",
     L"57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Text, Rfc1321Suite) {
  for (const Vector& v : kRfc1321) EXPECT_EQ(Md5Text(v.text), v.digest) << "input: " << v.text;
}

TEST(Md5Text, ChineseIsDigestedAsGbkBytes) {
  // "中文" is D6 D0 CE C4 in GBK; its UTF-8 digest would be a7bac223...
  EXPECT_EQ(Md5Text(L"中文"), L"bcce109775e8e1972e9f5fcda3e12895");
}

TEST(Md5Text, StopsAtTheFirstZero) {
  EXPECT_EQ(Md5Text(std::wstring(L"abc\0def", 7)), L"900150983cd24fb0d6963f7d28e17f72");
}

// Every length around the padding boundaries, fed whole and in uneven pieces, against OpenSSL.
TEST(Md5, MatchesOpenSslAcrossBlockBoundaries) {
  std::mt19937 rng(1321);
  for (std::size_t len = 0; len <= 200; ++len) {
    std::string data(len, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    const std::string expected = OpenSslMd5Hex(data);
    EXPECT_EQ(Md5Hex(Md5::Of(data)), expected) << "length " << len;

    Md5 pieces;
    std::size_t pos = 0, step = 1;
    while (pos < len) {
      std::size_t n = std::min(step, len - pos);
      pieces.Update(data.data() + pos, n);
      pos += n;
      step = step * 3 % 71 + 1;
    }
    EXPECT_EQ(Md5Hex(pieces.Final()), expected) << "length " << len << " in pieces";
  }
}

}  // namespace
