#pragma once
// The game window's boss-key command: the boss-key dialog, modal over `parent` (centred on it),
// gone when this returns.
#include "launcher_host/launcher_host.h"
#include "platform/window.h"

void RunBossKeyDialog(platform::CWnd* parent, LauncherHost& host);
