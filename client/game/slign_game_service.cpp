// The game window's customer service: the start with the access page's request, the service
// button's press, the module's news (1226), the chat window (1227, 1228) and the heartbeat.
#include "game/service/chat_mailbox.h"
#include "game/service/heartbeat_rules.h"
#include "game/service/im_request.h"
#include "game/workers/worker_rules.h"
#include "launcher_host/client_messages.h"
#include "platform/app.h"
#include "platform/text.h"
#include "platform/web_address.h"
#include "slign_game.h"

using namespace platform;

namespace {

// Message boxes of the service. Shown from the user-interface thread's next turn, so that a
// worker may ask for one and the window's handler does not run a message loop inside itself.
void ShowServiceMessage(const wchar_t* text) {
  std::wstring message = text;
  RunOnUiThread([message] { AfxMessageBox(message); });
}

constexpr const wchar_t* kOnGetLokMissing = L"DLL函数寻找失败!";
constexpr const wchar_t* kSetAccMissing = L"DLL函数寻找失败！";

// The link step on whatever thread: the module's chat page is stored for `game` and message 1227
// is posted to it, while `game` is the window registered for the service.
void RunLinkStep(game_service::ServiceModule& module, const game_service::ServiceFields& fields, HWND game,
                 game_service::ServiceState& state, int showOnLoad) {
  std::optional<std::wstring> page = module.SetLnk(fields);
  if (!page) return;
  state.linkRequested = 1;
  game_service::ChatMailbox::Instance().StoreAndPost(game, std::move(*page), WM_SERVICE_SHOW,
                                                     static_cast<WPARAM>(showOnLoad));
}

}  // namespace

game_service::ServiceModule& CSlignGame::Module() const {
  return game_service::ServiceModule::At(m_serviceSetup.modulePath);
}

std::wstring CSlignGame::ChatPage() const { return game_service::ChatMailbox::Instance().Page(m_hWnd); }

void CSlignGame::StartCustomerService(std::wstring imRequest) {
  if (!IsWindow(m_hWnd) || !game_service::StartsService(imRequest)) return;
  m_serviceFields = game_service::ToServiceFields(game_service::SplitImRequest(imRequest));
  const game_service::ServiceFields& fields = *m_serviceFields;

  game_service::ServiceModule& module = Module();
  if (module.Init(m_serviceSetup.serviceHost, fields)) {
    if (!module.OnGetLok(&game_service::OnServiceNews)) ShowServiceMessage(kOnGetLokMissing);
    m_bServicePlaced = true;
    ComputeLayout();
    const RECT strip = game_workers::CaptionStrip(m_nWidth);
    InvalidateRect(&strip, FALSE);
  }
  m_service->blinkActive = 0;

  // One heartbeat per window: a new start replaces the one before (with the new fields).
  const std::string url = game_service::ComposeHeartbeatAddress(m_serviceSetup.heartbeatHost, fields[1], fields[2],
                                                                fields[3]);
  if (m_heartbeat) m_heartbeat->Stop();
  m_heartbeat = std::make_unique<game_service::Heartbeat>(AnsiToWide(url), m_serviceSetup.heartbeatPeriodMs, m_service);
}

void CSlignGame::OnServiceCommand() {
  if (!m_serviceFields) return;
  if (m_pVipmsgWnd) {
    m_pVipmsgWnd->ShowWindow(SW_SHOW);
    return;
  }
  std::optional<bool> mayOpen = Module().SetAcc(*m_serviceFields);
  if (!mayOpen) {
    ShowServiceMessage(kSetAccMissing);
    return;
  }
  if (!*mayOpen) return;
  LinkStep(1);
}

void CSlignGame::LinkStep(int showOnLoad) {
  if (m_serviceFields) RunLinkStep(Module(), *m_serviceFields, m_hWnd, *m_service, showOnLoad);
}

std::function<void()> CSlignGame::BlinkLinkRequest() const {
  // Copies only: the worker may run this after the window is gone.
  return [&module = Module(), fields = m_serviceFields, game = m_hWnd, state = m_service] {
    if (!fields) return;
    if (!module.SetAcc(*fields)) {
      ShowServiceMessage(kSetAccMissing);
      return;
    }
    RunLinkStep(module, *fields, game, *state, 0);
  };
}

void CSlignGame::OnServiceBlink() {
  if (!m_blink) return;
  m_blink->Start(BlinkLinkRequest());
}

void CSlignGame::OnServiceShow(int showOnLoad) {
  if (m_pVipmsgWnd) {
    m_pVipmsgWnd->ShowWindow(SW_SHOW);
    return;
  }
  // The module's page is loaded with the chat's script bridge: without a web address, no chat.
  std::wstring page = ChatPage();
  if (!IsWebAddress(page)) return;
  auto state = m_service;
  auto* chat = new CVipmsgWnd(m_host, this, std::move(page), showOnLoad, [state] { state->blinkActive = 0; });
  if (!chat->Create()) {
    delete chat;
    return;
  }
  m_pVipmsgWnd = chat;
  m_pVipmsgWnd->ShowWindow(SW_HIDE);
}

void CSlignGame::OnServiceClose() {
  if (CVipmsgWnd* chat = m_pVipmsgWnd) {
    m_pVipmsgWnd = nullptr;
    if (IsWindow(chat->GetSafeHwnd())) chat->SendMessage(WM_CLOSE);
    delete chat;
  }
  m_service->blinkActive = 0;
  m_service->heartbeatRun = 0;
  m_service->linkRequested = 0;
  if (m_heartbeat) m_heartbeat->Stop();
}

// The window closes: no service worker runs on for it, the module's news no longer reaches it,
// and the fields are freed.
void CSlignGame::StopService() {
  if (m_blink) m_blink->Stop();
  if (m_heartbeat) m_heartbeat->Stop();
  m_service->blinkActive = 0;
  game_service::ChatMailbox::Instance().Unregister(m_hWnd);
  m_serviceFields.reset();
}
