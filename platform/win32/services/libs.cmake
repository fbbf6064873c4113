# System libraries the Windows services call.
target_link_libraries(platform_core PUBLIC wininet iphlpapi netapi32 ole32 uuid shell32 advapi32 psapi ws2_32)
