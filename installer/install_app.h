#pragma once
// The installer's one run: unpack, shortcuts, uninstall entry, settings, reports, client start.
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "uninstall_records.h"

namespace installer {

// What the run needs from outside itself; every member has a working default.
struct InstallServices {
  // Sends one usage report (user id, game word, event code).
  std::function<void(const std::wstring&, const std::wstring&, const std::wstring&)> sendUsageReport;
  // Waits until the reports sent so far have reached the log host and been answered, for a few
  // seconds at most (a log host that does not answer cannot keep the client from starting).
  std::function<void()> awaitReports;
  // Tells whether the client already runs.
  std::function<bool()> isClientRunning;
  // Starts a program detached, in the given folder, without arguments.
  std::function<bool(const std::wstring& program, const std::wstring& folder)> startProgram;
  // Full path of the installer itself (its file name carries the user id).
  std::function<std::wstring()> programPath;
  // The operator's home page, stored in the uninstall entry.
  std::wstring homePage;
};

class CGameInstallApp {
 public:
  explicit CGameInstallApp(InstallServices services);

  // The whole installation; always returns TRUE. A step that fails does not stop the later ones.
  platform::BOOL InitInstance();

  // Why the installation is incomplete: empty when the payload was written and extracted
  // whole, else one line naming what failed (the first failure of the run).
  const std::wstring& failure() const { return failure_; }

  const std::wstring& installFolder() const { return installFolder_; }
  const std::vector<__UNISTINFO>& records() const { return records_.records(); }

 private:
  // Empty when the payload file was written, else why not.
  std::wstring WritePayloadFile(const std::wstring& path);
  void Fail(const std::wstring& reason);
  std::wstring WriteIcon();
  void WriteSettings(const std::wstring& settingsPath, const std::wstring& installerName);

  InstallServices services_;
  UninstallRecordList records_;
  std::wstring installFolder_;
  std::wstring failure_;
};

}  // namespace installer
