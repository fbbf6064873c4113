// DkmrSetup: installs the client for the current user, without any user interface.
#include "common/usage_report.h"
#include "install_app.h"

int main() {
  installer::InstallServices services;
  services.sendUsageReport = [](const std::wstring& userId, const std::wstring& game, const std::wstring& event) {
    SendUsageReport(userId, game, event);
  };
  services.homePage = DKMR_HOME_PAGE;
  installer::CGameInstallApp app(std::move(services));
  app.InitInstance();
  return 0;
}
