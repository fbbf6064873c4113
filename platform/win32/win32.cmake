# The Windows tree's platform libraries. platform_core: the shared window core with the Windows
# services (platform/win32/services) and GDI+ drawing (platform/win32/draw) in place of the POSIX
# services and Cairo. platform_headless: the in-memory backend, for tests. platform_win32: the
# desktop backend (platform/win32/backend) and the WebBrowser control (platform/win32/browser).
file(GLOB CORE_SOURCES CONFIGURE_DEPENDS core/*.cpp win32/services/*.cpp win32/draw/*.cpp win32/resources/*.cpp)
add_library(platform_core STATIC ${CORE_SOURCES})
target_include_directories(platform_core PUBLIC include PRIVATE .)
target_link_libraries(platform_core PUBLIC Threads::Threads)

file(GLOB HEADLESS_SOURCES CONFIGURE_DEPENDS headless/*.cpp)
add_library(platform_headless STATIC ${HEADLESS_SOURCES})
target_include_directories(platform_headless PUBLIC include PRIVATE .)
target_link_libraries(platform_headless PUBLIC platform_core)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS win32/backend/*.cpp win32/browser/*.cpp)
if(WIN32_SOURCES)
  add_library(platform_win32 STATIC ${WIN32_SOURCES})
  target_include_directories(platform_win32 PUBLIC include PRIVATE .)
  target_link_libraries(platform_win32 PUBLIC platform_core)
else()
  add_library(platform_win32 INTERFACE)
  target_link_libraries(platform_win32 INTERFACE platform_core)
endif()

# Each area names the system libraries it needs in its own libs.cmake.
foreach(area services draw resources backend browser)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/win32/${area}/libs.cmake)
    include(${CMAKE_CURRENT_SOURCE_DIR}/win32/${area}/libs.cmake)
  endif()
endforeach()
