#pragma once
// The answer body as FetchText keeps it, fed one read at a time: each read of up to kReadChunk
// bytes is cut at its first zero byte (the rest of that read is dropped, later reads are still
// kept), and at most kMaxBodyBytes bytes may be received in all, zero bytes included. Reads come
// in full chunks until the body ends, so the cut does not depend on how the answer was paced.
#include <cstddef>
#include <string>

class HttpAnswerText {
 public:
  static constexpr std::size_t kReadChunk = 1024;
  static constexpr std::size_t kMaxBodyBytes = 16u << 20;

  // Takes one read of `n` bytes (n <= kReadChunk). Returns false once more than kMaxBodyBytes
  // bytes have been received; the answer is then to be abandoned.
  bool AddRead(const unsigned char* data, std::size_t n);

  std::size_t received() const { return received_; }
  // The kept bytes (no zero byte among them), UTF-8 as the server sent it.
  const std::string& bytes() const { return bytes_; }

 private:
  std::size_t received_ = 0;
  std::string bytes_;
};
