// Loading a library at run time and finding its functions by name.
#include <gtest/gtest.h>

#include "platform/module.h"
#include "platform/text.h"

using namespace platform;

namespace {

// The probe library is loaded from the UTF-8 path in MODULE_PROBE, widened for LoadLibraryW; its
// exported function must resolve and return 42.
TEST(Module, LoadsALibraryAndFindsOnlyItsExportedFunctions) {
  HMODULE module = LoadLibraryW(Utf8ToWide(MODULE_PROBE));
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "probe_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // Every pairing below must fail to resolve: a hidden-visibility symbol, a name the library
  // lacks, an empty name, a null name and a null handle.
  const struct {
    HMODULE module;
    const char* name;
  } missing[] = {{module, "probe_hidden"}, {module, "no_such_function"}, {module, ""}, {module, nullptr},
                 {nullptr, "probe_answer"}};
  for (const auto& m : missing) EXPECT_EQ(GetProcAddress(m.module, m.name), nullptr) << (m.name ? m.name : "(null)");
  // Loading again gives the same library.
  HMODULE again = LoadLibraryW(Utf8ToWide(MODULE_PROBE));
  EXPECT_EQ(again, module);
  // Two successful loads need two FreeLibrary calls, each succeeding; a null handle reports
  // failure.
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(Module, MissingOrBrokenFilesDoNotLoad) {
  // An empty path, the probe path with a suffix appended, and a file that is not a library must
  // each give a null handle.
  for (const std::wstring& path : {std::wstring(), Utf8ToWide(MODULE_PROBE) + L".absent", Utf8ToWide(NOT_A_LIBRARY)}) {
    EXPECT_EQ(LoadLibraryW(path), nullptr) << WideToUtf8(path);
  }
}

}  // namespace
