#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../core/ini_document.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace platform {
namespace {

std::optional<IniDocument> Load(const std::wstring& path) {
  std::ifstream in(WideToUtf8(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::wstring text = IsValidUtf8(bytes) ? Utf8ToWide(bytes) : AnsiToWide(bytes);
  return IniDocument::Parse(text);
}

}  // namespace

std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& def, const std::wstring& path,
                                     std::size_t bufferChars) {
  std::wstring value = def;
  if (auto doc = Load(path)) {
    if (auto v = doc->Get(section, key)) value = *v;
  }
  if (bufferChars == 0) return L"";
  if (value.size() > bufferChars - 1) value.resize(bufferChars - 1);
  return value;
}

int GetPrivateProfileInt(const std::wstring& section, const std::wstring& key, int def,
                         const std::wstring& path) {
  auto doc = Load(path);
  if (!doc) return def;
  auto v = doc->Get(section, key);
  if (!v) return def;
  return ParseProfileInt(*v);
}

bool WritePrivateProfileString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& value, const std::wstring& path) {
  IniDocument doc = Load(path).value_or(IniDocument{});
  doc.Set(section, key, value);
  std::string bytes = WideToUtf8(doc.Serialize());
  // Reading drops one byte-order mark: a text that starts with that character gets a mark in
  // front, so that it reads back as written.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.insert(0, "\xEF\xBB\xBF");
  // Write beside the file and rename over it, so a failed write never leaves half a file.
  std::string target = WideToUtf8(path);
  std::string tmp = target + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) { std::remove(tmp.c_str()); return false; }
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
