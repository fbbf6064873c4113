# System libraries the Windows backend calls (windows, GDI, shell, tooltips).
target_link_libraries(platform_win32 PUBLIC user32 gdi32 shell32 comctl32)
# The browser engine of the Windows layer, once its folder has sources: the backend installs it.
file(GLOB _dkmr_win32_browser_sources "${CMAKE_CURRENT_LIST_DIR}/../browser/*.cpp")
if(_dkmr_win32_browser_sources)
  set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/win32_backend.cpp" "${CMAKE_CURRENT_LIST_DIR}/backend_loop.cpp"
               APPEND PROPERTY COMPILE_DEFINITIONS DKMR_WIN32_BROWSER)
endif()
