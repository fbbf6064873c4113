// Menus and dialog templates of the client.
#include "platform/dialog.h"
#include "platform/shell.h"

namespace {

struct ClientResources {
  ClientResources() {
    // Tray menu: one pop-up whose only item is "退出".
    platform::RegisterMenuResource(161, platform::MenuItem{0, L"", {platform::MenuItem{0, L"", {platform::MenuItem{32772, L"退出", {}}}}}});
    // Access page dialog: 320 x 200 dialog units at 9 points, borderless pop-up, visible.
    platform::RegisterDialogTemplate(102, platform::DialogTemplate{platform::WS_POPUP | platform::WS_VISIBLE, 560, 375});
    // Boss-key dialog: 316 x 183 dialog units at 8 points (resized by the dialog itself).
    platform::RegisterDialogTemplate(129, platform::DialogTemplate{platform::WS_POPUP | platform::WS_SYSMENU, 474, 297});
  }
};

const ClientResources kClientResources;

}  // namespace
