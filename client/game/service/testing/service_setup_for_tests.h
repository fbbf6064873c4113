#pragma once
// The test seam for the customer-service setup, linked only into test programs (target
// dkmr_service_setup_for_tests): its ServiceSetup::Build takes the place of the build's, so a
// game window that a test opens through the launcher never reaches the build's hosts.
//
// Build() gives, in this order: the setup set with SetServiceSetupForTests, or the program's
// folder + "svcchat.dll" with hosts on a loopback port where nothing listens.
#include "game/service/service_setup.h"

void SetServiceSetupForTests(const game_service::ServiceSetup& setup);
