#pragma once
// Text rules of the game window: its caption title and the "client://loadgame" navigations.
#include <optional>
#include <string>

// The window text of the game window.
inline constexpr wchar_t kGameWindowText[] = L"ZorvikDuskmere";
inline constexpr wchar_t kLoadGameMarker[] = L"client://loadgame";

// The caption title for a server caption: "ZorvikDuskmere--<caption>(F9刷新)"; empty (no title is
// drawn) when the caption is empty.
std::wstring GameTitle(const std::wstring& serverCaption);

// Where a navigation to `url` is redirected: nothing unless the URL contains the loadgame marker;
// else the URL's tail from its first "http:" (the whole URL when it has none). A target that
// still contains the marker is not navigated to, since it would raise the same redirect again.
std::optional<std::wstring> LoadGameTarget(const std::wstring& url);
