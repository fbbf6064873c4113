#pragma once
// Icons from the program's PNG resources, for window icons and the tray.
#include "win32/win32_sdk.h"

namespace platform::win32 {

// The icon made from PNG resource `id` at `size` pixels square, or null when there is no such
// resource or it does not decode. Icons are made once per (id, size) and live as long as the
// process: the caller never destroys them.
::HICON IconFromResource(int id, int size);

}  // namespace platform::win32
