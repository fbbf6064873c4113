/*
 * Runs the per-user installation in InitInstance as one fixed sequence. It makes the install
 * folder under the per-user data folder, writes the embedded payload archive there, then extracts
 * and deletes it. Next come the shortcuts, the uninstall entry and the settings, then usage
 * reports and the client start, and last the uninstall manifest. Each step that leaves something
 * behind adds a record to records_, and the manifest written at the end holds all of them. Fail
 * keeps only the first reason, and later steps still run. The constructor fills every empty
 * service with a default, so InitInstance calls each one without checking.
 */
#include "install_app.h"

#include "install_names.h"
#include "common/installer_name.h"
#include "manifest.h"
#include "payload_extract.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/osversion.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "platform/shelllink.h"
#include "running_client.h"
#include "shortcuts.h"
#include "uninstall_entry.h"

namespace installer {
namespace {

bool IsWindows7() {
  platform::OSVERSIONINFO v;
  return platform::GetVersionEx(&v) && v.dwPlatformId == platform::VER_PLATFORM_WIN32_NT && v.dwMajorVersion == 6 &&
         v.dwMinorVersion == 1;
}

// Creates only the last level, so the parent must already exist, which InitInstance ensures
// beforehand.
void EnsureFolder(const std::wstring& path) {
  if (!platform::PathExists(path)) platform::CreateDirectory(path);
}

}  // namespace

CGameInstallApp::CGameInstallApp(InstallServices services) : services_(std::move(services)) {
  // The default report functions do nothing, so a caller that supplies none sends no reports and
  // never waits.
  if (!services_.sendUsageReport) services_.sendUsageReport = [](const std::wstring&, const std::wstring&, const std::wstring&) {};
  if (!services_.awaitReports) services_.awaitReports = [] {};
  if (!services_.isClientRunning) services_.isClientRunning = [] { return IsClientRunning() != 0; };
  if (!services_.startProgram) {
    services_.startProgram = [](const std::wstring& program, const std::wstring& folder) {
      return platform::StartDetachedProcess(program, L"", folder);
    };
  }
  if (!services_.programPath) services_.programPath = [] { return platform::GetCurrentProgramPath(); };
}

platform::BOOL CGameInstallApp::InitInstance() {
  // Without a per-user data folder there is no place of ours to install to.
  std::wstring appData = platform::GetAppDataFolder();
  // Returns TRUE like every other path; the caller learns of the problem only through failure().
  if (appData.empty()) {
    Fail(L"no per-user data folder: nothing installed");
    return platform::TRUE;
  }
  std::wstring root = appData + platform::kPathSep + kInstallRootName;
  // A fresh account may not have the data folder itself yet.
  if (!platform::PathExists(root)) platform::CreateDirectories(root);
  std::wstring folder = root + platform::kPathSep + kInstallFolderName;
  EnsureFolder(folder);
  // installFolder_ ends with a separator, which the later concatenations and WriteManifest rely
  // on.
  installFolder_ = folder + platform::kPathSep;

  const std::wstring clientPath = installFolder_ + kClientFile;
  // Checked before extraction puts the client in place, so it tells whether this run is the first
  // install; it decides whether the third report is sent.
  const bool firstInstall = !platform::PathExists(clientPath);

  const std::wstring payloadPath = installFolder_ + kPayloadFile;
  if (std::wstring problem = WritePayloadFile(payloadPath); !problem.empty()) {
    Fail(problem);
  } else {
    ExtractCounts counts;
    // Empty limits are passed, so the defaults of ExtractLimits apply. A zero return means the
    // target or the archive could not be used. A refused or failed entry marks the install
    // incomplete, while a kept read-only file does not.
    if (!ExtractPayload(installFolder_, payloadPath, {}, &counts)) {
      Fail(L"cannot open the payload archive " + payloadPath);
    } else if (counts.failed || counts.refused) {
      Fail(L"cannot extract the payload: " + std::to_wstring(counts.failed + counts.refused) +
           L" of its entries were not written to " + installFolder_);
    }
  }
  // The archive is deleted on every path, even when writing it failed, so no copy stays in the
  // install folder.
  platform::DeleteFile(payloadPath);
  // Where shortcuts show a program's own icon, they show the client's first; elsewhere an image
  // file written beside it.
  const std::wstring iconPath = platform::kShellLinkIconFromProgram ? clientPath : WriteIcon();

  if (IsWindows7()) PinToTaskbar(installFolder_, iconPath, records_);
  CreateShortcut(clientPath, ClientLinkFile(), true, iconPath, records_);
  CreateShortcut(installFolder_ + kUninstallerFile, UninstallerLinkFile(), false, iconPath, records_);

  RegisterUninstallEntry(installFolder_, services_.homePage, records_);
  records_.Add(clientPath, kRecordFile);

  std::wstring program = services_.programPath();
  // When there is no separator, find_last_of returns npos and npos + 1 wraps to 0, so the whole
  // path is used as the name.
  std::wstring installerName = program.substr(program.find_last_of(platform::kPathSeparators) + 1);
  const std::wstring settingsPath = installFolder_ + kSettingsFile;
  WriteSettings(settingsPath, installerName);
  // The user id comes from the installer's own file name.
  const std::wstring userId = SplitInstallerName(installerName).userId;

  // The log host hears of the installation before it hears from the client.
  services_.sendUsageReport(userId, kGameWord, L"1");
  // Waiting here lets the first report reach the log host before the client starts, for as long as
  // awaitReports allows.
  services_.awaitReports();
  if (!services_.isClientRunning()) services_.startProgram(clientPath, installFolder_);

  records_.Add(settingsPath, kRecordFile);
  records_.Add(installFolder_ + kManifestFolder, kRecordFolder);
  records_.Add(kGameName, kRecordGameName);
  records_.Add(kGameWord, kRecordGameWord);
  records_.Add(userId, kRecordUserId);
  records_.Add(kInstallFolderName, kRecordInstallFolder);
  // Written only after every record has been added. Its result is ignored, so a failed manifest
  // never shows up in failure_.
  WriteManifest(installFolder_, records_.records());

  services_.sendUsageReport(userId, kGameWord, L"2");
  // The third report goes out only when the client file was missing before this run.
  if (firstInstall) services_.sendUsageReport(userId, kGameWord, L"3");
  return platform::TRUE;
}

std::wstring CGameInstallApp::WritePayloadFile(const std::wstring& path) {
  auto payload = platform::FindResource(kPayloadId, kPayloadType);
  if (!payload) return L"the program carries no payload";
  // Written atomically, readable and writable only by the owner.
  if (!platform::WriteFileAtomically(path, *payload, 0600)) return L"cannot write the payload to " + path;
  return {};
}

void CGameInstallApp::Fail(const std::wstring& reason) {
  // Keeps only the first reason, so failure() names what went wrong first.
  if (failure_.empty()) failure_ = reason;
}

std::wstring CGameInstallApp::WriteIcon() {
  auto icon = platform::FindResource(kIconId, kIconType);
  // Returns an empty path when the resource is missing; a failed write still returns the path.
  if (!icon) return {};
  std::wstring path = installFolder_ + kIconFile;
  platform::WriteFileAtomically(path, *icon, 0644);
  return path;
}

void CGameInstallApp::WriteSettings(const std::wstring& path, const std::wstring& installerName) {
  static const wchar_t kSection[] = L"dkmr";
  const std::pair<const wchar_t*, std::wstring> keys[] = {
      {L"key", L""},     {L"uid", L""},       {L"start", L"0"},    {L"gid", L"355"},           {L"Install", L""},
      {L"DName", L""},   {L"hotkey", L"121"}, {L"hotName", L"F10"}, {L"filename", installerName},
  };
  // Each key is written by its own call into the same section of the settings file; of the values,
  // only the installer's name differs between runs.
  for (const auto& [key, value] : keys) platform::WritePrivateProfileString(kSection, key, value, path);
}

}  // namespace installer
