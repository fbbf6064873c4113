/*
 * Turns the raw fields of one archive entry into decisions that need no file access: a relative,
 * climb-free name split into folders and file, DOS-style attribute bits, the entry kind, the
 * owner-executable flag, DOS time fields and "UT" extra-field times. The functions share no state.
 * MakeSafeName is the only one that calls another public one: it rejects bad input before
 * ApplyNameRules runs, then splits what the rules leave.
 */
#include "zip_entry_rules.h"

#include <algorithm>

namespace installer {
namespace {

// Every marker passed in is four characters long, so pos + 4 erases through the marker's end:
// "a/b/../c" becomes "c".
bool DropThroughFirst(std::wstring& name, const wchar_t* marker) {
  std::size_t pos = name.find(marker);
  if (pos == std::wstring::npos) return false;
  name.erase(0, pos + 4);
  return true;
}

// Version-made-by hosts whose external attributes are DOS attribute bits.
bool IsDosStyleHost(std::uint32_t v) {
  // Tests the upper byte of versionMadeBy for 0, 7, 11 or 14, whatever the low byte holds.
  return v <= 255 || (v >= 1792 && v <= 2047) || (v >= 2816 && v <= 3071) || (v >= 3584 && v <= 3839);
}

// C0 controls, DEL and the C1 controls (which some terminals also take as escape sequences).
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

constexpr std::uint32_t kTypeMask = 0170000;
constexpr std::uint32_t kTypeLink = 0120000;
constexpr std::uint32_t kTypeChar = 0020000;
constexpr std::uint32_t kTypeBlock = 0060000;
constexpr std::uint32_t kTypeFifo = 0010000;
constexpr std::uint32_t kTypeSocket = 0140000;

}  // namespace

// Loops because one rule can expose another: "C:/../x" loses "C:", then "/", and leaves "../x",
// which no marker matches. MakeSafeName then rejects that "..".
std::wstring ApplyNameRules(std::wstring name) {
  for (;;) {
    if (name.size() >= 2 && name[1] == L':') {
      name.erase(0, 2);
    } else if (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) {
      name.erase(0, 1);
    } else if (DropThroughFirst(name, L"\\..\\") || DropThroughFirst(name, L"\\../") ||
               DropThroughFirst(name, L"/../") || DropThroughFirst(name, L"/..\\")) {
    } else {
      return name;
    }
  }
}

std::optional<SafeName> MakeSafeName(const std::wstring& decoded) {
  if (decoded.empty() || decoded.size() > kMaxEntryNameChars) return std::nullopt;
  if (std::any_of(decoded.begin(), decoded.end(), IsControl)) return std::nullopt;
  std::wstring name = ApplyNameRules(decoded);
  std::vector<std::wstring> parts;
  std::wstring cur;
  for (wchar_t c : name) {
    if (c == L'\\' || c == L'/') {
      parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Set when the name ends in a separator or is empty after the rules: "a/b/" gives folders a and
  // b with no file.
  bool trailing = cur.empty();
  parts.push_back(std::move(cur));

  SafeName out;
  for (std::wstring& p : parts) {
    if (p.empty() || p == L".") continue;
    if (p == L"..") return std::nullopt;
    out.folders.push_back(std::move(p));
  }
  // Names made only of separators and "." components, such as "./", leave nothing to write.
  if (out.folders.empty()) return std::nullopt;
  if (!trailing) {
    out.file = std::move(out.folders.back());
    out.folders.pop_back();
  }
  return out;
}

std::uint32_t AttributesFromHost(std::uint32_t v, std::uint32_t e) {
  if (IsDosStyleHost(v)) return e & 0x37u;  // read-only, hidden, system, folder, archive
  std::uint32_t a = 0x20u;                  // archive always
  // The Unix mode sits in the upper 16 bits: bit 30 is the folder type bit 040000, and bit 23 is
  // owner write 0200. Its absence makes the result read-only.
  if (e & (1u << 30)) a |= 0x10u;
  if (!(e & (1u << 23))) a |= 0x1u;
  return a;
}

EntryKind KindFromHost(std::uint32_t v, std::uint32_t e) {
  if (IsDosStyleHost(v)) return EntryKind::Ordinary;
  std::uint32_t type = (e >> 16) & kTypeMask;
  if (type == kTypeLink) return EntryKind::SymbolicLink;
  if (type == kTypeChar || type == kTypeBlock || type == kTypeFifo || type == kTypeSocket) return EntryKind::Device;
  return EntryKind::Ordinary;
}

bool ExecutableFromHost(std::uint32_t v, std::uint32_t e) {
  // 0100 is the owner-execute bit of the Unix mode.
  return !IsDosStyleHost(v) && ((e >> 16) & 0100u) != 0;
}

// Fields are not range-checked. The year counts from 1980, and seconds are stored halved, so only
// even seconds come out.
DosDateTime SplitDosDateTime(std::uint32_t dt) {
  std::uint32_t date = dt >> 16;
  std::uint32_t time = dt & 0xFFFFu;
  return DosDateTime{
      static_cast<int>((date >> 9) & 0x7F) + 1980, static_cast<int>((date >> 5) & 0x0F),
      static_cast<int>(date & 0x1F),               static_cast<int>((time >> 11) & 0x1F),
      static_cast<int>((time >> 5) & 0x3F),        static_cast<int>(time & 0x1F) * 2,
  };
}

UtTimes ParseUtExtraField(std::span<const std::uint8_t> extra) {
  UtTimes out;
  std::size_t pos = 0;
  // Each block is a little-endian 2-byte tag, then a 2-byte size, then its data.
  while (extra.size() - pos >= 4) {
    std::uint32_t tag = extra[pos] | (extra[pos + 1] << 8);
    std::size_t size = extra[pos + 2] | (extra[pos + 3] << 8);
    std::size_t data = pos + 4;
    // A size running past the field clamps end to the field's end, so the loop stops after this
    // block.
    std::size_t end = size > extra.size() - data ? extra.size() : data + size;
    if (tag == 0x5455) {  // "UT"
      if (end <= data) return out;
      std::uint8_t flags = extra[data];
      std::size_t p = data + 1;
      auto next = [&](std::optional<std::int64_t>& slot) {
        // A partial time also sets p to end, so no later time is read either.
        if (end - p < 4) {
          p = end;
          return;
        }
        std::uint32_t u = extra[p] | (extra[p + 1] << 8) | (extra[p + 2] << 16) |
                          (static_cast<std::uint32_t>(extra[p + 3]) << 24);
        // Read as signed 32-bit, so times before 1970 come out negative.
        slot = static_cast<std::int32_t>(u);
        p += 4;
      };
      if (flags & 1) next(out.lastWrite);
      if (flags & 2) next(out.access);
      if (flags & 4) next(out.creation);
      // Only the first "UT" block counts. Later ones are never looked at.
      return out;
    }
    pos = end;
  }
  return out;
}

bool LooksExecutable(std::span<const std::uint8_t> head) {
  if (head.size() >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return true;
  return head.size() >= 2 && head[0] == '#' && head[1] == '!';
}

}  // namespace installer
