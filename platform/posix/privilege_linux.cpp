/*
 * Turns on CAP_SYS_PTRACE in the process's effective set, but only when it is already permitted.
 * It uses raw capget and capset calls.
 */
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/privilege.h"

namespace platform {

bool EnableDebugCapability() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned bit = CAP_SYS_PTRACE;
  // Capabilities are stored in 32-bit words: a capability numbered 40 would be word 1, mask 1u <<
  // 8.
  const unsigned word = bit / 32, mask = 1u << (bit % 32);
  if (!(data[word].permitted & mask)) return false;
  if (data[word].effective & mask) return true;
  data[word].effective |= mask;
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace platform
