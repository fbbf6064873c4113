// The HTTP answer as the client takes it in: the head fed in pieces (the first input byte picks
// their size), then the body in 1024-byte reads, each cut at its first zero byte, under the
// byte cap, and the kept bytes decoded as UTF-8. Checks that the pieces never change the
// outcome, that the head never takes more than it was given, and that the body text never holds
// a zero byte nor more than was received.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/http_answer_text.h"
#include "core/http_answer_head.h"
#include "platform/text.h"

using platform::HttpAnswerHead;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  HttpAnswerHead whole;
  const std::size_t usedWhole = whole.Feed(input);
  if (usedWhole > input.size()) std::abort();

  HttpAnswerHead pieces;
  std::size_t used = 0;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    const std::size_t n = pieces.Feed(input.substr(at, piece));
    if (n > piece) std::abort();
    used += n;
    if (n < std::min(piece, input.size() - at)) break;  // the head ended inside this piece
  }
  if (used != usedWhole || pieces.state() != whole.state() || pieces.status() != whole.status())
    std::abort();
  if (whole.complete() && (whole.status() < 200 || whole.status() > 999)) std::abort();
  if (!whole.complete()) return 0;

  std::string_view body = input.substr(usedWhole);
  HttpAnswerText text;
  bool withinCap = true;
  for (std::size_t at = 0; at < body.size() && withinCap; at += HttpAnswerText::kReadChunk) {
    const std::string_view read = body.substr(at, HttpAnswerText::kReadChunk);
    withinCap = text.AddRead(reinterpret_cast<const unsigned char*>(read.data()), read.size());
  }
  if (withinCap && text.received() != body.size()) std::abort();
  if (text.bytes().size() > text.received()) std::abort();
  if (text.bytes().find('\0') != std::string::npos) std::abort();
  std::wstring decoded = platform::Utf8ToWide(text.bytes());
  if (decoded.size() > text.bytes().size()) std::abort();
  return 0;
}
