// DkmrSetup: installs the client for the current user, without any user interface.
#include <cstdio>

#include "build_settings.h"
#include "common/usage_report_sender.h"
#include "install_app.h"
#include "platform/module.h"
#include "platform/text.h"

int main() {
  // Run from a download folder: no library found beside the installer is ever loaded.
  platform::RestrictLibrarySearchToSystem();
  // Reports go out on a worker while the install goes on; the client starts once the first has
  // been answered, or after kInstallerFirstReportWait; at the end the installer waits for them at
  // most kInstallerReportGrace, so a dead or trickling log host cannot hold it longer.
  UsageReportSender reports;
  installer::InstallServices services;
  services.sendUsageReport = [&reports](const std::wstring& userId, const std::wstring& game, const std::wstring& event) {
    reports.Post(userId, game, event);
  };
  services.awaitReports = [&reports] { reports.WaitUntilSent(kInstallerFirstReportWait); };
  services.homePage = platform::Utf8ToWide(DKMR_OFFICIAL_SITE);
  installer::CGameInstallApp app(std::move(services));
  app.InitInstance();
  reports.Finish(kInstallerReportGrace);
  if (!app.failure().empty()) {
    // One line for whoever ran it, whatever the paths in it hold.
    std::wstring reason = app.failure();
    for (wchar_t& c : reason) {
      if (c < 0x20 || c == 0x7F) c = L'?';
    }
    std::fprintf(stderr, "DkmrSetup: %s\n", platform::WideToUtf8(reason).c_str());
    return 1;
  }
  return 0;
}
