#pragma once
// The access page's address and the markers its links carry (plain string rules).
#include <string>
#include <string_view>

// The operator host followed by "/game/s/wdAccess/?name=dkmr&uid=%s&suid=%s" (ids as held, not
// escaped).
std::wstring AccessPageAddress(std::wstring_view host, std::wstring_view userId, std::wstring_view secondUserId);

// A navigation in place to an address holding "client = 1" opens the game with that address.
bool OpensGameInPlace(std::wstring_view url);

// What a new-window request becomes: an address holding "client=1" is only stored as the game
// address; any other web address ("http:", "https:") goes to the default browser; anything else
// goes nowhere (no other scheme's handler is asked, nothing is ever started as a program).
enum class NewWindowAction { StoreGameUrl, DesktopHandler, Ignore };
NewWindowAction DecideNewWindow(std::wstring_view url);
