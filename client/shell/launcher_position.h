#pragma once
// Where the launcher goes on the desktop.
#include "platform/types.h"

// The top-left corner that centres a window of `size` on `workArea` (desktop coordinates, so a
// primary monitor right of or below another is honoured). Halves are truncated. A window larger
// than the area keeps its top-left corner inside it, so its caption buttons stay reachable.
platform::POINT CenteredOnWorkArea(const platform::RECT& workArea, platform::SIZE size);
