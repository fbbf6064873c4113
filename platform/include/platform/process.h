#pragma once
// Processes: listing the running ones by their main program, and starting a program that
// outlives its starter.
#include <string>
#include <vector>

namespace platform {

struct ProcessEntry {
  int pid = 0;
  // File name and full path of the process's main program, or "<unknown>" when the process
  // cannot be inspected (another user's, or gone while we looked).
  std::wstring baseName;
  std::wstring path;
};

// Every running process, in ascending id order.
std::vector<ProcessEntry> EnumProcesses();

// The nearest harmless equivalent of emptying this process's working set: the allocator hands the
// free memory at the top of its heaps back to the system; pages in use stay. True when memory was
// handed back.
bool TrimOwnWorkingSet();

// Gives memory back to the system, as far as this process may: the process list is taken (as a
// snapshot of all processes would be) and this process's own free heap is returned to the system.
// Other processes' memory is theirs to manage; nothing is done to it. False when the process list
// cannot be taken.
bool TrimProcessMemory();

// Full path of the running program.
std::wstring GetCurrentProgramPath();

// Starts `path` with `args` (split like a Windows command line: blanks separate arguments,
// double quotes group them, \" is a literal quote) in `workDir` (the starter's folder when empty).
// The program runs detached: its own session, no inherited descriptors beyond standard input,
// output and error (redirected to /dev/null), and it is never left as the starter's zombie.
// Returns true when the program was started.
bool StartDetachedProcess(const std::wstring& path, const std::wstring& args,
                          const std::wstring& workDir);

// The command-line splitting used by StartDetachedProcess.
std::vector<std::wstring> SplitCommandLine(const std::wstring& args);

}  // namespace platform
