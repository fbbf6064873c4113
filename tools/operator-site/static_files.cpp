/*
 * Maps a request path onto the root folder one segment at a time, refusing ".." segments,
 * backslashes and zero bytes before touching the disk. A folder is redirected, or its index.html
 * is served, depending on the trailing "/". ContentTypeFor picks the answer's type from the
 * lowercased extension.
 */
#include "static_files.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace fs = std::filesystem;

StaticTarget ResolveStatic(const fs::path& root, std::string_view urlPath) {
  StaticTarget target;
  if (urlPath.empty() || urlPath.front() != '/') return target;
  if (urlPath.find('\\') != std::string_view::npos || urlPath.find('\0') != std::string_view::npos)
    return target;
  fs::path path = root;
  std::size_t pos = 1;
  while (pos < urlPath.size()) {
    std::size_t end = urlPath.find('/', pos);
    if (end == std::string_view::npos) end = urlPath.size();
    std::string_view segment = urlPath.substr(pos, end - pos);
    if (segment == "..") return target;
    // Empty and "." segments are skipped, so "/a//./b" resolves to root/a/b.
    if (!segment.empty() && segment != ".") path /= std::string(segment);
    pos = end + 1;
  }
  // The error_code overloads make a missing or unreadable path test false instead of throwing.
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // urlPath cannot be empty here (checked above); "/" itself resolves to root/index.html.
    if (urlPath.back() != '/') {
      target.kind = StaticKind::Folder;
      return target;
    }
    path /= "index.html";
  }
  if (fs::is_regular_file(path, ec)) {
    target.kind = StaticKind::File;
    target.file = path;
  }
  return target;
}

std::string ContentTypeFor(const fs::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".swf", "application/x-shockwave-flash"},
      {".wasm", "application/wasm"},
  };
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto it = kTypes.find(ext);
  // ".PNG" is lowercased to ".png"; a name without an extension gives "" and falls back to a
  // generic binary type.
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}
