# The drawing code of the Windows backend draws with GDI+ and reads PNG bytes through shell
# memory streams.
target_link_libraries(platform_core PUBLIC gdiplus shlwapi ole32)
