#pragma once
// What kind of address a text is, for deciding where it may go. Plain string rules.
#include <string_view>

namespace platform {

// The scheme of an address ("http" in "http://host/"): a letter followed by letters, digits, "+",
// "-" or "." up to the first ":". Empty when the text has none. A single letter before ":" is a
// drive letter ("C:\\game.exe"), not a scheme.
std::wstring_view AddressScheme(std::wstring_view address);

// Whether the text is a web address, the only kind an address from a page or a module may be for
// the default browser to open or a window to load: "http://" or "https://" (the scheme in any
// case) from the very first character, then a host. No other scheme, no blank or control
// character before the scheme, no control character anywhere, no "http:" without "//" and a host.
bool IsWebAddress(std::wstring_view address);

}  // namespace platform
