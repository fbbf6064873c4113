#pragma once
// The borderless game window's resize borders: eight zones inside the client rectangle, the
// cursor each shows and the edge of the window manager's size loop each starts.
#include "platform/types.h"

// The hit code for a point in client coordinates of a window whose client rectangle ends at
// (right, bottom); HTNOWHERE when the point is in no zone (the default answer applies).
platform::LRESULT ResizeZoneAt(int right, int bottom, platform::POINT client);
// The cursor shown over a hit code (the arrow outside the zones).
int CursorForHit(platform::LRESULT hit);
// The size-loop edge (1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left,
// 8 bottom-right) of a border hit code, or 0 for any other code.
platform::SizeEdge SizeEdgeForHit(platform::LRESULT hit);
