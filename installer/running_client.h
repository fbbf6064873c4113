#pragma once

namespace installer {

// 1 when a process whose main program is named "Zorvikdkmr.exe" (in any letter case) runs.
int IsClientRunning();

}  // namespace installer
