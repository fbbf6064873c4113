#pragma once
// Plain rules for one archive entry: its name, attributes and time stamps. No file access here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace installer {

// Longest entry name, in characters, that is written at all.
constexpr std::size_t kMaxEntryNameChars = 260;

// Makes a decoded entry name relative: repeatedly drops a drive prefix ("C:"), a leading "\" or
// "/", and everything up to the first "\..\", "\../", "/../" or "/..\".
std::wstring ApplyNameRules(std::wstring name);

// The name as path components below the target folder. Nothing when the name cannot be written
// safely: empty, longer than kMaxEntryNameChars, holding a control character (U+0000 to U+001F,
// DEL, U+0080 to U+009F: a tab, a line break or a terminal escape in a file name), or still
// climbing out of the target ("..") after the rules. "." components and doubled separators are
// dropped.
struct SafeName {
  std::vector<std::wstring> folders;  // folder levels, from the top
  std::wstring file;                  // last component; empty when the name ends in a separator
};
std::optional<SafeName> MakeSafeName(const std::wstring& decoded);

// File attribute bits (read-only 0x1, hidden 0x2, system 0x4, folder 0x10, archive 0x20) from
// the entry's version-made-by value and external attributes.
std::uint32_t AttributesFromHost(std::uint32_t versionMadeBy, std::uint32_t externalAttributes);

// What a Unix-style host says the entry is. Links and devices are never written.
enum class EntryKind { Ordinary, SymbolicLink, Device };
EntryKind KindFromHost(std::uint32_t versionMadeBy, std::uint32_t externalAttributes);
// Whether a Unix-style host marks the entry executable for its owner.
bool ExecutableFromHost(std::uint32_t versionMadeBy, std::uint32_t externalAttributes);

// The fields of a DOS date and time stamp (date in the upper 16 bits).
struct DosDateTime {
  int year, month, day, hour, minute, second;
};
DosDateTime SplitDosDateTime(std::uint32_t dosDateTime);

// Times from the first "UT" block of an extra field, as seconds since 1970. A block that
// announces more data than the field holds is read only as far as the field goes, and a time
// that does not fit completely is left out.
struct UtTimes {
  std::optional<std::int64_t> lastWrite;
  std::optional<std::int64_t> access;
  std::optional<std::int64_t> creation;
};
UtTimes ParseUtExtraField(std::span<const std::uint8_t> extra);

// Whether the first bytes of a file mark it as a program (an ELF image or a "#!" script).
bool LooksExecutable(std::span<const std::uint8_t> head);

}  // namespace installer
