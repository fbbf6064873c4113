// The desktop tests' program. Started again by the tests themselves, it also serves as the second
// process of a test: "--echo-args FILE ARGS..." writes the arguments it got, one a line, in UTF-8;
// "--hold-hotkey" holds a hot key until told to let it go.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hold_hotkey.h"
#include "platform/text.h"
#include "platform/win32_backend.h"
#include "win32/win32_sdk.h"

namespace {

int EchoArguments(const platform::Win32CommandLine& commandLine) {
  std::FILE* out = ::_wfopen(platform::Utf8ToWide(commandLine.args[2]).c_str(), L"wb");
  if (!out) return 2;
  for (int i = 3; i < commandLine.argc; ++i) std::fprintf(out, "%s\n", commandLine.args[i].c_str());
  std::fclose(out);
  return 0;
}

int HoldHotKey() {
  ::HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, backend_test::kHotKeyHeldEvent);
  ::HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, backend_test::kHotKeyReleaseEvent);
  if (!held || !release) return 2;
  if (!::RegisterHotKey(nullptr, 1, backend_test::kHeldModifiers, backend_test::kHeldKey)) return 3;
  ::SetEvent(held);
  ::WaitForSingleObject(release, 20000);
  ::UnregisterHotKey(nullptr, 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Win32CommandLine commandLine;
  if (commandLine.argc >= 3 && commandLine.args[1] == "--echo-args") return EchoArguments(commandLine);
  if (commandLine.argc >= 2 && commandLine.args[1] == "--hold-hotkey") return HoldHotKey();
  testing::InitGoogleTest(&argc, argv);
  auto backend = platform::CreateWin32Backend();
  if (!backend) {
    std::fprintf(stderr, "the Windows backend could not be made\n");
    return 1;
  }
  platform::SetBackend(std::move(backend));
  return RUN_ALL_TESTS();
}
