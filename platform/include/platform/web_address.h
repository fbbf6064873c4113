#pragma once
// What kind of address a text is, for deciding where it may go. Plain string rules.
#include <string_view>

namespace platform {

// The scheme of an address ("http" in "http://host/"): a letter followed by letters, digits, "+",
// "-" or "." up to the first ":". Empty when the text has none. A single letter before ":" is a
// drive letter ("C:\\game.exe"), not a scheme.
std::wstring_view AddressScheme(std::wstring_view address);

// Whether the desktop's handler for the address's scheme may be asked to open it: any address with
// a scheme except local files ("file:"), script ("javascript:") and inline documents ("data:").
// Text without a scheme (a path, a program name) never qualifies: nothing is ever started.
bool MayOpenWithDesktopHandler(std::wstring_view address);

}  // namespace platform
