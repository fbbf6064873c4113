#pragma once
// The platform's error numbers, one list for every part of the layer. Registry functions return
// them as LONG, the internet functions report them through InternetGetLastError() as DWORD; the
// constants are plain non-negative numbers that compare and convert cleanly to both.
#include "platform/types.h"

namespace platform {

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
// The registry store could not be read (a read error, or it is larger than a store may be);
// nothing is written over it.
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
// A change would make the registry store larger than a store may be.
constexpr LONG ERROR_NOT_ENOUGH_QUOTA = 1816;

constexpr LONG ERROR_INTERNET_TIMEOUT = 12002;
constexpr LONG ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr LONG ERROR_INTERNET_INVALID_URL = 12005;
constexpr LONG ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr LONG ERROR_INTERNET_INVALID_OPTION = 12009;
constexpr LONG ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr LONG ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr LONG ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr LONG ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr LONG ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr LONG ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
constexpr LONG ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
constexpr LONG ERROR_INTERNET_INVALID_CA = 12045;
constexpr LONG ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr LONG ERROR_HTTP_REDIRECT_FAILED = 12156;
constexpr LONG ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

}  // namespace platform
