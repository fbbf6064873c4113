// main()'s arguments on POSIX systems: already the system's own, in the locale's encoding
// (UTF-8 on the desktops we run on).
#include "platform/desktop_backend.h"

namespace platform {

void UseSystemArguments(int*, char***) {}

}  // namespace platform
