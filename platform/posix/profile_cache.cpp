#include "profile_cache.h"

#include <algorithm>

#include "platform/text.h"

namespace platform {
namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Files are read as UTF-8 (less one byte-order mark), or as GBK when they are not valid UTF-8.
IniDocument ParseBytes(std::string_view bytes) {
  if (bytes.rfind(kByteOrderMark, 0) == 0) bytes.remove_prefix(3);
  return IniDocument::Parse(IsValidUtf8(bytes) ? Utf8ToWide(bytes) : AnsiToWide(bytes));
}

std::string Bytes(const IniDocument& doc) {
  std::string bytes = WideToUtf8(doc.Serialize());
  // Reading drops one byte-order mark: a text that starts with that character gets a mark in
  // front, so that it reads back as written.
  if (bytes.rfind(kByteOrderMark, 0) == 0) bytes.insert(0, kByteOrderMark);
  return bytes;
}

}  // namespace

ProfileCache::Entry* ProfileCache::Current(const std::string& path) {
  const std::int64_t began = access_.nowNs();
  const std::optional<FileStamp> before = access_.stamp(path);
  auto it = entries_.find(path);
  if (!before) {
    if (it != entries_.end()) entries_.erase(it);
    return nullptr;
  }
  if (it != entries_.end() && it->second.settled && it->second.stamp == *before) return &it->second;

  std::optional<std::string> bytes = access_.read(path);
  if (!bytes) {
    if (it != entries_.end()) entries_.erase(it);
    return nullptr;
  }
  const std::optional<FileStamp> after = access_.stamp(path);
  if (it == entries_.end()) {
    it = entries_.emplace(path, Entry{}).first;
  } else if (it->second.bytes == *bytes) {
    bytes.reset();  // same content: keep the parsed document
  }
  Entry& e = it->second;
  if (bytes) {
    e.doc = ParseBytes(*bytes);
    e.bytes = std::move(*bytes);
    ++parses_;
  }
  e.stamp = *before;
  // Settled when nothing changed while reading and the last change is old enough that a later
  // change must move the stamp on.
  e.settled = after == before && std::max(before->modifiedNs, before->changedNs) < began - kSettleNs;
  return &e;
}

std::optional<std::wstring> ProfileCache::Get(const std::string& path, const std::wstring& section,
                                              const std::wstring& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Entry* e = Current(path);
  if (!e) return std::nullopt;
  return e->doc.Get(section, key);
}

bool ProfileCache::Set(const std::string& path, const std::wstring& section, const std::wstring& key,
                       const std::wstring& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Entry* current = Current(path);
  IniDocument doc = current ? current->doc : IniDocument{};
  doc.Set(section, key, value);
  std::string bytes = Bytes(doc);
  if (!access_.write(path, bytes)) return false;
  // What was written is kept, as a read of it parses it (a value reads back without the blanks
  // at its ends and one pair of enclosing quotes). Its stamp is too recent to be trusted, so the
  // next read compares the file's bytes with these (an outside write just after ours is seen).
  const std::optional<FileStamp> stamp = access_.stamp(path);
  if (!stamp) {
    entries_.erase(path);
    return true;
  }
  Entry& e = entries_[path];
  e.stamp = *stamp;
  e.settled = false;
  e.doc = ParseBytes(bytes);
  e.bytes = std::move(bytes);
  ++parses_;
  return true;
}

std::uint64_t ProfileCache::parses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return parses_;
}

}  // namespace platform
