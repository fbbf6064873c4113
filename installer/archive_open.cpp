#include "archive_open.h"

#include <unzip.h>
#ifdef _WIN32
#include <iowin32.h>
#else
#include "platform/text.h"
#endif

namespace installer {

void* OpenArchive(const std::wstring& path) {
  if (path.empty()) return nullptr;
#ifdef _WIN32
  // minizip's default functions hand a narrow path to the C library, which reads it in the ANSI
  // code page: only the wide functions take every name.
  zlib_filefunc64_def files;
  fill_win32_filefunc64W(&files);
  return unzOpen2_64(path.c_str(), &files);
#else
  return unzOpen64(platform::WideToUtf8(path).c_str());
#endif
}

}  // namespace installer
