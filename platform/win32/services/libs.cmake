# System libraries the Windows services call. Those outside the system's list of known libraries
# that a program would otherwise load at its start, before its own code runs, from its own folder
# first (a download folder may hold planted ones), are delay-imported: loaded on first use from
# the system folder (RestrictLibrarySearchToSystem).
include(${CMAKE_CURRENT_LIST_DIR}/delay_imports.cmake)
dkmr_delay_import(_iphlpapi iphlpapi)
dkmr_delay_import(_netapi32 netapi32)
dkmr_delay_import(_wininet wininet)
target_link_libraries(platform_core PUBLIC ${_wininet} ${_iphlpapi} ${_netapi32} ole32 uuid shell32 advapi32 psapi ws2_32)
