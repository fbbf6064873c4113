/*
 * Counts each read against the size limit and keeps it only up to its first zero byte.
 */
#include "common/http_answer_text.h"

#include <algorithm>
#include <cstring>

bool HttpAnswerText::AddRead(const unsigned char* data, std::size_t n) {
  n = std::min(n, kReadChunk);
  // A read larger than the remaining budget is rejected and received_ is pinned past the limit, so
  // every later nonempty read fails too.
  if (n > kMaxBodyBytes - std::min(received_, kMaxBodyBytes)) {
    received_ = kMaxBodyBytes + 1;
    return false;
  }
  received_ += n;
  const void* zero = std::memchr(data, 0, n);
  const std::size_t kept = zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - data) : n;
  bytes_.append(reinterpret_cast<const char*>(data), kept);
  return true;
}
