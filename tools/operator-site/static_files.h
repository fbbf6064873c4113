#pragma once
// Mapping request paths onto the files of the site's folder.
#include <filesystem>
#include <string>
#include <string_view>

enum class StaticKind { File, Folder, NotFound };

struct StaticTarget {
  StaticKind kind = StaticKind::NotFound;
  std::filesystem::path file;  // for File: the file to send (a folder's index.html)
};

// `urlPath` is the decoded request path. A folder asked for with its trailing "/" gives its
// index.html; without it, Folder (the caller redirects to the path with "/"). Paths with ".."
// segments, backslashes or zero bytes, and anything that is not a regular file, are NotFound.
StaticTarget ResolveStatic(const std::filesystem::path& root, std::string_view urlPath);

// Content type by file name extension; text types carry "charset=utf-8".
std::string ContentTypeFor(const std::filesystem::path& file);
