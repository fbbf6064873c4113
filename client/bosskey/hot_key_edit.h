#pragma once
// The boss-key dialog's hot-key control: the platform's control as it is.
#include "platform/hotkey_ctrl.h"

class CHotKeyEdit : public platform::CHotKeyCtrl {};
