#pragma once
// The operator's addresses, the one place the client takes them from. Hosts are build settings,
// read here only and widened once (as UTF-8); paths and queries are fixed.
#include <string>

namespace site {

// Scheme, host, optional port and path root of each of the operator's sites.
const std::wstring& OperatorSite();
const std::wstring& PaySite();

// The launcher's links.
std::wstring HomePageUrl();
std::wstring RechargePageUrl();
std::wstring ServicePageUrl();
std::wstring ForumPageUrl();

// Hosts without scheme (host[:port]): the customer-service module's and the heartbeat's.
const std::string& ServiceHost();
const std::string& HeartbeatHost();

}  // namespace site
