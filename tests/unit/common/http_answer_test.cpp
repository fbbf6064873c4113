// The answer's head as it arrives in pieces, and the body as FetchText keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/http_answer_text.h"
#include "core/http_answer_head.h"

namespace {

using platform::HttpAnswerHead;
using State = HttpAnswerHead::State;

// One head fed to a fresh HttpAnswerHead, together with the state and status it must end in.
struct HeadCase {
  const char* name;
  std::string bytes;
  State state;
  int status;
  std::size_t headLength;  // bytes that belong to the head (when complete)
};

// headLength counts only the head's bytes. In "final head" the status line is 17 bytes, "A: b\r\n"
// is 6 and the blank line is 2, so 25, and "body" stays unused. With an interim head, its 25 bytes
// count too: 25 + 19 = 44.
TEST(HttpAnswerHead, FollowsTheHeadToItsEnd) {
  const HeadCase cases[] = {
      {"final head", "HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody", State::kComplete, 200, 25},
      {"bare line ends", "HTTP/1.0 404 Not Found\nA: b\n\nx", State::kComplete, 404, 29},
      {"no reason phrase", "HTTP/1.1 204\r\n\r\n", State::kComplete, 204, 16},
      {"major version only", "HTTP/2 200 \r\n\r\n", State::kComplete, 200, 15},
      {"interim then final", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\n", State::kComplete, 200, 44},
      {"folded header line", "HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n", State::kComplete, 200, 29},
      {"closed after one header", "HTTP/1.1 200 OK\r\nA: b\r\n", State::kHeaders, 200, 0},
      {"closed in a line", "HTTP/1.1 200 OK\r\nA: b", State::kHeaders, 200, 0},
      {"interim only", "HTTP/1.1 100 Continue\r\n\r\n", State::kStatusLine, 100, 0},
      {"nothing", "", State::kStatusLine, 0, 0},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n", State::kMalformed, 0, 0},
      {"status not three digits", "HTTP/1.1 20 OK\r\n", State::kMalformed, 0, 0},
      {"status too long", "HTTP/1.1 2000 OK\r\n", State::kMalformed, 0, 0},
      {"status below 100", "HTTP/1.1 099 Odd\r\n", State::kMalformed, 0, 0},
      {"header without colon", "HTTP/1.1 200 OK\r\nnonsense\r\n\r\n", State::kMalformed, 200, 0},
  };
  for (const HeadCase& c : cases) {
    // Whole, and one byte at a time: the pieces must not matter.
    for (bool byByte : {false, true}) {
      HttpAnswerHead head;
      std::size_t used = 0;
      if (byByte) {
        // Summing Feed's returns byte by byte must give the same count, so bytes after the end of
        // the head are reported as not used.
        for (char b : c.bytes) used += head.Feed(std::string_view(&b, 1));
      } else {
        used = head.Feed(c.bytes);
      }
      EXPECT_EQ(head.state(), c.state) << c.name << (byByte ? " (by byte)" : "");
      EXPECT_EQ(head.status(), c.status) << c.name;
      if (c.state == State::kComplete) {
        EXPECT_EQ(used, c.headLength) << c.name;
      }
    }
  }
}

// ExpectAnotherHead resets the state, so the head of the followed answer is parsed again from its
// status line.
TEST(HttpAnswerHead, RedirectStartsAnotherHead) {
  HttpAnswerHead head;
  head.Feed("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n");
  ASSERT_TRUE(head.complete());
  head.ExpectAnotherHead();
  head.Feed("HTTP/1.1 200 OK\r\n");
  EXPECT_EQ(head.state(), State::kHeaders);  // the followed answer's head has not ended yet
  head.Feed("\r\n");
  EXPECT_TRUE(head.complete());
  EXPECT_EQ(head.status(), 200);
}

TEST(HttpAnswerHead, OversizedHeadsAreMalformed) {
  HttpAnswerHead longLine;
  // With its "X: " prefix the header line is longer than kMaxLineBytes, even though it never ends.
  longLine.Feed("HTTP/1.1 200 OK\r\nX: " + std::string(HttpAnswerHead::kMaxLineBytes, 'a'));
  EXPECT_EQ(longLine.state(), State::kMalformed);

  HttpAnswerHead manyLines;
  manyLines.Feed("HTTP/1.1 200 OK\r\n");
  const std::string line = "X-Filler: " + std::string(1000, 'b') + "\r\n";
  // Each filler line is 1012 bytes. The loop stops only once the lines fed exceed kMaxHeadBytes,
  // and the head never ends.
  for (std::size_t i = 0; i * line.size() <= HttpAnswerHead::kMaxHeadBytes; ++i) manyLines.Feed(line);
  EXPECT_EQ(manyLines.state(), State::kMalformed);
}

// Each read keeps only the bytes before its first zero: "ab\0cd" gives "ab" and "\0gh" gives
// nothing. received() still counts every byte: 5 + 2 + 3 + 2 = 12.
TEST(HttpAnswerText, EachReadIsCutAtItsFirstZeroByte) {
  HttpAnswerText text;
  const std::string reads[] = {std::string("ab\0cd", 5), "ef", std::string("\0gh", 3), "ij"};
  for (const std::string& r : reads) {
    ASSERT_TRUE(text.AddRead(reinterpret_cast<const unsigned char*>(r.data()), r.size()));
  }
  EXPECT_EQ(text.bytes(), "abefij");
  EXPECT_EQ(text.received(), 12u);
}

TEST(HttpAnswerText, CapCountsBytesReceivedZeroBytesIncluded) {
  HttpAnswerText text;
  const std::vector<unsigned char> zeros(HttpAnswerText::kReadChunk, 0);
  // The expected received() of exactly kMaxBodyBytes holds only if kReadChunk divides it.
  const std::size_t reads = HttpAnswerText::kMaxBodyBytes / HttpAnswerText::kReadChunk;
  for (std::size_t i = 0; i < reads; ++i) ASSERT_TRUE(text.AddRead(zeros.data(), zeros.size())) << i;
  EXPECT_EQ(text.bytes(), "");
  EXPECT_EQ(text.received(), HttpAnswerText::kMaxBodyBytes);
  EXPECT_FALSE(text.AddRead(zeros.data(), 1));  // one byte over the cap
}

}  // namespace
