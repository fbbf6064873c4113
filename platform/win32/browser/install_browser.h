#pragma once
// Installs the WebBrowser control as the process's browser engine (the Windows backend's install
// function calls this). UI thread; the thread's OLE is started with the first view.
void InstallWin32BrowserBackend();
