#pragma once
// The WebKitGTK browser engine behind the browser control.

namespace platform::gtk {

// Installs WebKitGTK as the process's browser engine (call once GTK is initialised). Sets
// WEBKIT_DISABLE_COMPOSITING_MODE=1 unless the environment already says otherwise.
void InstallBrowserBackend();

}  // namespace platform::gtk
