#pragma once
// The WebBrowser control's process-wide features, which the system reads per program name under
// the user's Internet settings: the document mode of a hosted control (standards mode of the
// newest engine, where an unnamed program gets the oldest one) and drawing on the graphics card.
#include <string>
#include <string_view>

namespace platform::win32 {

// Where the features live under HKEY_CURRENT_USER; each feature is a key below it.
inline constexpr wchar_t kFeatureControlKey[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl";

struct BrowserFeature {
  const wchar_t* key;
  unsigned long value;
};
inline constexpr BrowserFeature kBrowserFeatures[] = {
    {L"FEATURE_BROWSER_EMULATION", 11001},  // the newest document mode, whatever the page declares
    {L"FEATURE_GPU_RENDERING", 1},
};

// The last part of a program's path (after the last backslash or slash): the name the features
// are kept under.
std::wstring ProgramFileName(std::wstring_view path);

// Sets every feature for the program as it runs now (its file name may be any the player gave
// it). False when one could not be written; the control then works in its default modes. Must run
// before the process's first control is created.
bool SetBrowserFeaturesForThisProgram();

}  // namespace platform::win32
