#pragma once
// The layer's and the product's headers the tests use: a test file includes this first, then
// "win32/win32_sdk.h" and the SDK's headers, then ours of the Windows engine.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "browser/web_browser.h"
#include "browser/web_ctrl_config.h"
#include "browser/web_ctrl_interface.h"
#include "core/browser_backend.h"
#include "platform/backend.h"
#include "platform/browser.h"
#include "platform/com.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "web/js_dispatch.h"
