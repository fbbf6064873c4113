// unists.exe: removes what the installer left behind, as its manifest unist/unist.xml lists it,
// and the client's browser data.
//
//   unists.exe [--quiet] [manifest]
//
// Without a manifest argument the manifest is unist/unist.xml in the uninstaller's own folder.
// Started on a desktop (the menu entry), it asks before removing anything and shows the outcome,
// or why it did nothing, in message boxes. With --quiet, or where no display can be opened, it
// asks nothing and only writes its lines to standard output, for scripts. Nothing is removed
// while the client runs. Only paths inside the user's home folder are touched.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "client_data.h"
#include "install_names.h"
#include "platform/fs.h"
#include "platform/backend.h"
#include "platform/desktop_backend.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/text.h"
#include "program_aside.h"
#include "running_client.h"
#include "uninstall_run.h"

namespace {

std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(platform::kPathSeparators)); }

}  // namespace

int main(int argc, char** argv) {
  // The command line as the system has it: a manifest path with Chinese text stays whole.
  platform::UseSystemArguments(&argc, &argv);
  [[maybe_unused]] bool quiet = false;  // only a desktop build has dialogs to leave out
  std::wstring manifest;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quiet") == 0) {
      quiet = true;
    } else {
      manifest = platform::Utf8ToWide(argv[i]);
    }
  }
  if (manifest.empty()) {
    manifest = Parent(platform::GetCurrentProgramPath()) + platform::kPathSep + installer::kManifestFolder + platform::kPathSep +
               installer::kManifestFile;
  }

  unists::UninstallSetup setup;
  setup.manifest = manifest;
  setup.home = platform::GetHomeFolder();
  setup.startMenu = platform::GetStartMenuFolder();
  setup.dataHome = platform::GetAppDataFolder();
  setup.cacheHome = unists::CacheHomeFrom(std::getenv("XDG_CACHE_HOME"), setup.home);
  setup.isClientRunning = [] { return installer::IsClientRunning() != 0; };
  // Started from the install folder (the menu entry's target and folder), it moves its own file
  // and its current folder out of the folder that goes.
  setup.releaseInstallFolder = unists::ReleaseInstallFolder;
#ifdef DKMR_UNISTS_DIALOGS
  if (!quiet) {
    std::unique_ptr<platform::Backend> desktop = platform::CreateDesktopBackend(&argc, &argv);
    if (desktop) {
      platform::SetBackend(std::move(desktop));
      setup.dialogs = true;
    }
  }
#endif
  return unists::RunUninstall(setup);
}
