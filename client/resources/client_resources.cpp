// Menus and dialog templates of the client.
#include "platform/dialog.h"
#include "platform/shell.h"
#include "resources/resource_ids.h"

namespace {

struct ClientResources {
  ClientResources() {
    // Tray menu: one pop-up whose only item is "退出".
    platform::RegisterMenuResource(
        IDR_TRAY_MENU, platform::MenuItem{0, L"", {platform::MenuItem{0, L"", {platform::MenuItem{ID_TRAY_EXIT, L"退出", {}}}}}});
    // Access page dialog: 320 x 200 dialog units at 9 points, borderless pop-up, visible.
    platform::RegisterDialogTemplate(IDD_WEB_DLG, platform::DialogTemplate{platform::WS_POPUP | platform::WS_VISIBLE, 560, 375});
    // Boss-key dialog: 316 x 183 dialog units at 8 points (resized by the dialog itself).
    platform::RegisterDialogTemplate(IDD_BOSS_KEY, platform::DialogTemplate{platform::WS_POPUP | platform::WS_SYSMENU, 474, 297});
  }
};

const ClientResources kClientResources;

}  // namespace
