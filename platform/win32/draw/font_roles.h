#pragma once
// Which installed families stand in for a family the programs name.
#include <string>
#include <utility>
#include <vector>

namespace platform::draw {

// The families, in order of preference, that take the role of `name` when it is not installed.
const std::vector<std::wstring>& StandIns(const std::wstring& name);
// Whether GDI+ can make fonts of the family here.
bool FamilyInstalled(const std::wstring& family);
// The family to draw with for `name` and whether anything was found (cached per name).
std::pair<std::wstring, bool> ResolveFamily(const std::wstring& name);

}  // namespace platform::draw
