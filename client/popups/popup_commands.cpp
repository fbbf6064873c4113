/*
 * Runs the game window's pop-up commands, each on a pointer slot that the game window owns. The
 * create commands fill an empty slot with a hidden pop-up whose page has started loading, and
 * ClosePopup empties the slot again. A slot is set only after Create succeeds, so a non-null slot
 * always holds a created pop-up.
 */
#include "popup_commands.h"

#include "platform/shell.h"
#include "platform/text.h"
#include "popup_placement.h"
#include "site/site_links.h"

using namespace platform;

namespace popups {
namespace {

template <class Popup>
void CreateHidden(LauncherHost& host, CWnd& gameWindow, Popup*& slot) {
  auto* popup = new Popup(host, &gameWindow);
  // When creation fails, the object is deleted and the slot is left untouched, so the next command
  // tries again.
  if (!popup->Create()) {
    delete popup;
    return;
  }
  slot = popup;
  popup->ShowWindow(SW_HIDE);
}

template <class Popup>
void Close(Popup*& slot) {
  if (!slot) return;
  // The slot is cleared before the close and the delete, so it never points at a deleted pop-up.
  Popup* popup = slot;
  slot = nullptr;
  // A pop-up whose window is already gone is deleted without a message.
  if (popup->m_hWnd) popup->SendMessage(WM_CLOSE);
  delete popup;
}

}  // namespace

void PayCommand(LauncherHost& host, CWnd& gameWindow, CPayWnd*& pay) {
  // DecidePay is given only whether the slot is filled and the pay address. It treats an address
  // that is not http or https as empty.
  switch (DecidePay(pay != nullptr, host.Shared().payUrl)) {
    case PayAction::Nothing:
      return;
    case PayAction::OpenDefaultPayPage:
      OpenWebAddress(nullptr, DefaultPayPageAddress(site::PaySite()));
      return;
    case PayAction::CreatePopup:
      CreateHidden(host, gameWindow, pay);
      return;
  }
}

void ActivationCommand(LauncherHost& host, CWnd& gameWindow, CJihuoWnd*& jihuo) {
  if (jihuo) return;
  CreateHidden(host, gameWindow, jihuo);
}

void ClosePopup(CPayWnd*& pay) { Close(pay); }
void ClosePopup(CJihuoWnd*& jihuo) { Close(jihuo); }

}  // namespace popups
