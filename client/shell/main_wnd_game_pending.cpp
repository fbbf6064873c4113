// Until the game window exists, a request to open it hides the launcher and is remembered.
#include "main_wnd.h"

platform::CWnd* CMainWnd::GameWindow() const { return nullptr; }
platform::HWND CMainWnd::GameWindowHandle() const { return GameWindow() ? GameWindow()->GetSafeHwnd() : nullptr; }
void CMainWnd::OpenGameWindow() { m_state.gameRequested = true; }
void CMainWnd::CloseGameWindow() { m_state.gameRequested = false; }
void CMainWnd::StartGameCustomerService(std::wstring) {}
