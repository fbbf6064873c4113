#pragma once
// The nearest equivalent of the platform's debug privilege: the capability to inspect and trim
// other users' processes (CAP_SYS_PTRACE). Raised into the effective set when the process is
// permitted to hold it; processes of the same user need nothing. Returns true when raised.
namespace platform {
bool EnableDebugCapability();
}
