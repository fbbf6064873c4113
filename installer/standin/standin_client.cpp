// A stand-in for the client program, for installing before the client is built and for tests:
// it notes that it started and stays alive for a while, as a client would.
//
// DKMR_STANDIN_MARKER: a file to which one line "pid=<pid> cwd=<folder> args=<count>" is appended.
// DKMR_STANDIN_SECONDS: how long to stay (default 30).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char**) {
  if (const char* marker = std::getenv("DKMR_STANDIN_MARKER"); marker && *marker) {
    char cwd[PATH_MAX] = "?";
    if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '?';
    if (FILE* f = std::fopen(marker, "a")) {
      std::fprintf(f, "pid=%d cwd=%s args=%d\n", static_cast<int>(::getpid()), cwd, argc - 1);
      std::fclose(f);
    }
  }
  int seconds = 30;
  if (const char* s = std::getenv("DKMR_STANDIN_SECONDS"); s && *s) seconds = std::atoi(s);
  if (seconds > 0) ::sleep(static_cast<unsigned>(seconds));
  return 0;
}
