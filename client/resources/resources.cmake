# The client's PNG skin, icon and version block (on Windows also its icon and menu resources),
# compiled into a target. Every skin/<number>.png is embedded as PNG resource <number>
# (resource_ids.h names the ones the code uses).
function(add_client_resources target)
  set(DKMR_SKIN_DIR ${PROJECT_SOURCE_DIR}/client/resources/skin)
  file(GLOB skins CONFIGURE_DEPENDS ${DKMR_SKIN_DIR}/*.png)
  set(args)
  foreach(png ${skins})
    get_filename_component(id ${png} NAME_WE)
    if(id MATCHES "^[0-9]+$")
      list(APPEND args PNG ${id} ${png})
    endif()
  endforeach()
  list(APPEND args PNG 148 ${DKMR_SKIN_DIR}/icon148.png)
  list(APPEND args VERSION 1 ${CMAKE_SOURCE_DIR}/client/resources/version.txt)
  if(WIN32)
    # What a Windows program carries besides: its icon (the large image and the 48-pixel one; the
    # system scales the nearest for other sizes), the tray menu as a menu resource, and the access
    # page's failed-load page, which the browser control loads through res:.
    list(APPEND args ICON 148 ${DKMR_SKIN_DIR}/icon148_256.png ICON 148 ${DKMR_SKIN_DIR}/icon148.png)
    list(APPEND args HTML FAILEDPAGE.HTM ${CMAKE_SOURCE_DIR}/client/web/failed_page.html)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/client/resources/tray_menu.rc)
  endif()
  add_resources(${target} ${args})
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/client/resources/client_resources.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/client)
endfunction()
