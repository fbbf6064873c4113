/*
 * Returns free heap memory to the system; true only if malloc_trim released some.
 */
#include "platform/memory_trim.h"

#include <malloc.h>

namespace platform {

bool TrimOwnWorkingSet() { return malloc_trim(0) != 0; }

}  // namespace platform
