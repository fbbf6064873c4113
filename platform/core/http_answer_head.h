#pragma once
// The head of an HTTP answer as it arrives: a status line, header lines, and the blank line that
// ends the section. Fed the bytes in pieces of any size. An interim answer (status 1xx) and the
// head of a redirect that is followed are each followed by another head, which starts again at
// its status line. The section is complete only when the blank line of a final head (status
// 200 or more) has arrived; a connection that ends before that has broken the answer.
//
// Everything fed is hostile until checked: a status line that is not "HTTP/<digit>.<digit>
// <three digits>..." (or "HTTP/<digit> ..."), a line without a colon in the header section, a
// line longer than kMaxLineBytes or a head longer than kMaxHeadBytes makes the head malformed.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class HttpAnswerHead {
 public:
  static constexpr std::size_t kMaxLineBytes = 16 * 1024;
  static constexpr std::size_t kMaxHeadBytes = 256 * 1024;

  enum class State {
    kStatusLine,  // waiting for (the rest of) a status line
    kHeaders,     // inside a header section
    kComplete,    // the final head has ended; what follows is body
    kMalformed,   // not an HTTP answer head
  };

  // Feeds bytes that arrived. Returns how many of them belong to the head: fewer than given
  // only when the head completes (or turns malformed) inside `bytes`; the rest is body.
  std::size_t Feed(std::string_view bytes);

  // A new head starts (the client followed a redirect): back to waiting for a status line.
  // Nothing happens when the head is malformed.
  void ExpectAnotherHead();

  State state() const { return state_; }
  bool complete() const { return state_ == State::kComplete; }
  // The status of the last status line seen, 0 before one has arrived.
  int status() const { return status_; }
  // Bytes of every head fed so far, interim heads included.
  std::size_t headBytes() const { return headBytes_; }

 private:
  void EndLine();

  State state_ = State::kStatusLine;
  int status_ = 0;
  std::size_t headBytes_ = 0;
  std::string line_;
};

}  // namespace platform
