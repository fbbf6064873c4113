// Shortcuts as the shell's own ".lnk" files, written through IShellLinkW and IPersistFile.
//
// COM: each call initialises COM on its own thread for its duration (apartment-threaded, as the
// shell's objects want) and undoes it afterwards, so callers need not know about COM. A thread
// whose COM is already initialised in the other model keeps it: the shell link object is then
// reached through that model.
#include "platform/shelllink.h"
#include "win32/win32_sdk.h"
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "native_path.h"

namespace platform {

const wchar_t kShellLinkExtension[] = L".lnk";
// The shell shows icons from programs, libraries and .ico files, never from a PNG.
const bool kShellLinkIconFromProgram = true;

namespace {

class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  // Usable when initialised here or already initialised in another model.
  bool Usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  ::HRESULT hr_;
};

template <class T>
void ReleaseIf(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t sep = path.find_last_of(L'\\');
  return sep == std::wstring::npos ? std::wstring() : path.substr(0, sep);
}


}  // namespace

bool SaveShellLink(const std::wstring& linkPath, const ShellLink& link) {
  if (linkPath.empty() || link.target.empty()) return false;
  ComScope com;
  if (!com.Usable()) return false;
  ::IShellLinkW* shellLink = nullptr;
  ::IPersistFile* file = nullptr;
  const std::wstring target = win32::NativePath(link.target);
  const std::wstring dir = link.workingDirectory.empty() ? FolderOf(target) : win32::NativePath(link.workingDirectory);
  bool ok = SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(&shellLink))) &&
            SUCCEEDED(shellLink->SetPath(target.c_str())) && SUCCEEDED(shellLink->SetWorkingDirectory(dir.c_str()));
  // The arguments are kept as the caller wrote them: they are a command line already.
  if (ok && !link.arguments.empty()) ok = SUCCEEDED(shellLink->SetArguments(link.arguments.c_str()));
  if (ok && !link.iconPath.empty()) {
    ok = SUCCEEDED(shellLink->SetIconLocation(win32::NativePath(link.iconPath).c_str(), link.iconIndex));
  }
  if (ok) ok = SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
  if (ok) ok = SUCCEEDED(file->Save(win32::NativePath(linkPath).c_str(), TRUE));
  ReleaseIf(file);
  ReleaseIf(shellLink);
  return ok;
}

bool PinToTaskbar(const std::wstring& linkPath) {
  if (linkPath.empty()) return false;
  // The shell offers pinning only as the "taskbarpin" verb of the shortcut; systems without it
  // answer that the verb is unknown.
  ::SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_INVOKEIDLIST;
  info.lpVerb = L"taskbarpin";
  const std::wstring path = win32::NativePath(linkPath);
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  ComScope com;
  return com.Usable() && ::ShellExecuteExW(&info);
}

}  // namespace platform
