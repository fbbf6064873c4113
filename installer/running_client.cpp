#include "running_client.h"

#include <string>

#include "install_names.h"
#include "platform/process.h"
#include "platform/text_case.h"

namespace installer {
namespace {

std::wstring Lower(std::wstring_view s) { return platform::FoldedCopy(s); }

}  // namespace

int IsClientRunning() {
  const std::wstring wanted = Lower(kClientFile);
  std::vector<platform::ProcessEntry> processes = platform::EnumProcesses();
  // The first process of the list is the system's own and is passed over.
  for (std::size_t i = 1; i < processes.size(); ++i) {
    if (processes[i].pid == 0) continue;
    if (Lower(processes[i].baseName) == wanted) return 1;
  }
  return 0;
}

}  // namespace installer
