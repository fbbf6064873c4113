// The current user's registry as a store file in the settings folder. Every change reads the
// file, applies itself and writes the file back under an exclusive lock. A store that exists
// but cannot be read (a read error, or larger than kMaxStoreBytes) is never written over: the
// change fails with ERROR_REGISTRY_IO_FAILED and every key in the file stays as it was. A change
// that would make the store larger than kMaxStoreBytes fails with ERROR_NOT_ENOUGH_QUOTA, so the
// store never grows past what can be read back.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "registry_document.h"

struct platform::HKEY__ {
  std::wstring path;  // empty for the root
};

namespace platform {
namespace {

HKEY__ g_currentUser{};
constexpr std::size_t kMaxStoreBytes = 16u << 20;

std::wstring StoreFolder() {
  std::wstring config = GetConfigFolder();
  return config.empty() ? config : config + L"/dkmr-registry";
}

std::wstring StorePath() {
  std::wstring folder = StoreFolder();
  return folder.empty() ? folder : folder + L"/HKEY_CURRENT_USER.reg";
}

// The store's text; empty when there is no store yet; nothing when it cannot be read.
std::optional<std::string> ReadStore(const std::wstring& path) {
  int fd = ::open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + static_cast<std::size_t>(n) > kMaxStoreBytes) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

// Runs `fn` on the loaded store under the store's lock; writes the store back when `fn` returns
// true. Returns ERROR_SUCCESS, or why the store could not be locked, read or written.
LONG WithStore(bool forWriting, const std::function<bool(RegistryDocument&)>& fn) {
  std::wstring folder = StoreFolder();
  if (forWriting && (folder.empty() || !CreateDirectories(folder))) return ERROR_ACCESS_DENIED;
  std::string lockPath = WideToUtf8(StorePath() + L".lock");
  int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 && forWriting) return ERROR_ACCESS_DENIED;
  if (lock >= 0) ::flock(lock, forWriting ? LOCK_EX : LOCK_SH);
  LONG result = ERROR_SUCCESS;
  if (auto text = ReadStore(StorePath())) {
    RegistryDocument doc = RegistryDocument::Parse(*text);
    if (fn(doc) && forWriting) {
      std::string bytes = doc.Serialize();
      if (bytes.size() > kMaxStoreBytes) {
        result = ERROR_NOT_ENOUGH_QUOTA;
      } else if (!WriteFileAtomically(StorePath(),
                                      std::span<const std::uint8_t>(
                                          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                      0600)) {
        result = ERROR_ACCESS_DENIED;
      }
    }
  } else {
    result = ERROR_REGISTRY_IO_FAILED;
  }
  if (lock >= 0) ::close(lock);
  return result;
}

std::optional<std::wstring> FullPath(HKEY root, const std::wstring& subKey) {
  if (!root) return std::nullopt;
  std::wstring joined = root->path.empty() ? subKey : root->path + L"\\" + subKey;
  return NormalizeKeyPath(joined);
}

}  // namespace

HKEY const HKEY_CURRENT_USER = &g_currentUser;

LONG RegCreateKeyEx(HKEY root, const std::wstring& subKey, DWORD, const wchar_t*, DWORD, REGSAM, void*,
                    HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  auto path = FullPath(root, subKey);
  if (!path) return ERROR_INVALID_PARAMETER;
  bool created = false;
  if (LONG error = WithStore(true, [&](RegistryDocument& doc) {
        doc.Create(*path, &created);
        return created;
      })) {
    return error;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = new HKEY__{*path};
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY root, const std::wstring& subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  auto path = FullPath(root, subKey);
  if (!path) return ERROR_INVALID_PARAMETER;
  bool found = false;
  if (LONG error = WithStore(false, [&](RegistryDocument& doc) {
        found = doc.Find(*path) != nullptr;
        return false;
      })) {
    return error;
  }
  if (!found) return ERROR_FILE_NOT_FOUND;
  *result = new HKEY__{*path};
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const std::wstring& name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!key || key->path.empty()) return ERROR_INVALID_HANDLE;
  RegistryValue v;
  v.name = name;
  v.type = type;
  if (type == REG_SZ) {
    std::size_t chars = size / sizeof(wchar_t);
    std::wstring text(chars, L'\0');
    if (chars) std::memcpy(text.data(), data, chars * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));  // up to a terminating zero, when one is included
    v.text = text;
  } else if (type == REG_DWORD) {
    if (size != 4 || !data) return ERROR_INVALID_PARAMETER;
    std::memcpy(&v.number, data, 4);
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  if (LONG error = WithStore(true, [&](RegistryDocument& doc) {
        bool created = false;
        RegistryDocument::SetValue(doc.Create(key->path, &created), v);
        return true;
      })) {
    return error;
  }
  return ERROR_SUCCESS;
}

LONG RegQueryStringValue(HKEY key, const std::wstring& name, std::wstring* value) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  LONG result = ERROR_FILE_NOT_FOUND;
  if (LONG error = WithStore(false, [&](RegistryDocument& doc) {
        if (RegistryKey* k = doc.Find(key->path)) {
          if (const RegistryValue* v = RegistryDocument::GetValue(*k, name); v && v->type == REG_SZ) {
            *value = v->text;
            result = ERROR_SUCCESS;
          }
        }
        return false;
      })) {
    return error;
  }
  return result;
}

LONG RegDeleteTree(HKEY root, const std::wstring& subKey) {
  auto path = FullPath(root, subKey);
  if (!path) return ERROR_INVALID_PARAMETER;
  bool found = false;
  if (LONG error = WithStore(true, [&](RegistryDocument& doc) {
        found = doc.DeleteTree(*path);
        return found;
      })) {
    return error;
  }
  return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (key != HKEY_CURRENT_USER) delete key;
  return ERROR_SUCCESS;
}

}  // namespace platform
