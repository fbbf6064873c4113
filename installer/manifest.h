#pragma once
// The uninstall manifest "unist.xml": element `unist` holding one `Node` per record, each with
// a `Name` (the record's text) and a `Type` (its type in decimal).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uninstall_records.h"

namespace installer {

std::string BuildManifestXml(const std::vector<__UNISTINFO>& records);

// Writes the manifest into install folder + "unist" (created when missing), replacing an older
// one. `installFolder` ends with a separator.
bool WriteManifest(const std::wstring& installFolder, const std::vector<__UNISTINFO>& records);

// Reads a manifest. Nothing when the text is not XML or its document element is not `unist`;
// a `Node` without a readable `Name` or `Type` is skipped.
std::optional<std::vector<__UNISTINFO>> ParseManifestXml(std::string_view xml);

}  // namespace installer
