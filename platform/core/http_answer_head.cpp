/*
 * Tracks an HTTP answer head as its bytes arrive: Feed gathers each line and hands it to EndLine,
 * which reads the status line and then checks header lines until the blank line. A 1xx head
 * returns to kStatusLine after its blank line. kComplete and kMalformed stop Feed, and
 * ExpectAnotherHead restarts a head that is not malformed for a followed redirect.
 */
#include "http_answer_head.h"

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/1.1 200 OK", "HTTP/2 204": the status, or -1.
int ParseStatusLine(std::string_view line) {
  if (line.substr(0, 5) != "HTTP/") return -1;
  std::size_t i = 5;
  if (i >= line.size() || !IsDigit(line[i])) return -1;
  ++i;
  if (i < line.size() && line[i] == '.') {
    ++i;
    if (i >= line.size() || !IsDigit(line[i])) return -1;
    ++i;
  }
  if (i >= line.size() || line[i] != ' ') return -1;
  ++i;
  if (i + 3 > line.size()) return -1;
  for (std::size_t k = i; k < i + 3; ++k) {
    if (!IsDigit(line[k])) return -1;
  }
  // After the three digits only a space or the end may follow, so "HTTP/1.1 200 OK" gives 200 and
  // "HTTP/1.1 2000" gives -1.
  if (i + 3 < line.size() && line[i + 3] != ' ') return -1;
  return (line[i] - '0') * 100 + (line[i + 1] - '0') * 10 + (line[i + 2] - '0');
}

}  // namespace

std::size_t HttpAnswerHead::Feed(std::string_view bytes) {
  std::size_t used = 0;
  while (used < bytes.size()) {
    if (state_ == State::kComplete || state_ == State::kMalformed) break;
    const char c = bytes[used++];
    ++headBytes_;
    // Every byte, line ends included, counts toward the head limit before it is used.
    if (headBytes_ > kMaxHeadBytes) {
      state_ = State::kMalformed;
      break;
    }
    if (c == '\n') {
      EndLine();
      continue;
    }
    if (line_.size() >= kMaxLineBytes) {
      state_ = State::kMalformed;
      break;
    }
    line_ += c;
  }
  return used;
}

void HttpAnswerHead::EndLine() {
  std::string_view line = line_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (state_ == State::kStatusLine) {
    const int status = ParseStatusLine(line);
    if (status < 100) {
      state_ = State::kMalformed;
    } else {
      status_ = status;
      state_ = State::kHeaders;
    }
  } else if (line.empty()) {
    // The blank line: an interim answer is followed by another head, a final one by its body.
    state_ = status_ < 200 ? State::kStatusLine : State::kComplete;
  } else if (line.find(':') == std::string_view::npos && line[0] != ' ' && line[0] != '\t') {
    state_ = State::kMalformed;
  }
  line_.clear();
}

void HttpAnswerHead::ExpectAnotherHead() {
  if (state_ == State::kMalformed) return;
  state_ = State::kStatusLine;
  line_.clear();
}

}  // namespace platform
