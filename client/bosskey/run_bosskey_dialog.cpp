#include "bosskey/run_bosskey_dialog.h"

#include "bosskey/bosskey_dialog.h"

// The dialog lives on the stack, so it is destroyed once DoModal returns.
void RunBossKeyDialog(platform::CWnd* parent, LauncherHost& host) {
  CBosskey dialog(host, parent);
  dialog.DoModal();
}
