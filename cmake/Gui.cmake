# The Qt programs: the main program Zelko and its browser helper zelko-browser, both in the
# program folder, and zelko_gui, the library of windows they are made of. Folders add their
# window sources to zelko_gui (guarded by ZELKO_GUI).
if(NOT ZELKO_GUI)
  return()
endif()

find_package(Qt6 REQUIRED COMPONENTS Widgets Network WebEngineWidgets)

add_library(zelko_gui STATIC)
target_link_libraries(zelko_gui PUBLIC zelko_core zelko_platform_x11 Qt6::Widgets Qt6::Network)

add_executable(Zelko ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(Zelko PRIVATE zelko_gui)

# The web engine lives only in this process, which runs while a page is needed.
add_executable(zelko-browser)
target_include_directories(zelko-browser PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(zelko-browser PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)
add_dependencies(Zelko zelko-browser)

set_target_properties(zelko_gui Zelko zelko-browser PROPERTIES AUTOMOC ON)

# The window's own pictures travel inside the program.
qt_add_resources(zelko_gui zelko_icons PREFIX /icons BASE ${CMAKE_SOURCE_DIR}/data/icons FILES
  ${CMAKE_SOURCE_DIR}/data/icons/zelko-48.png
  ${CMAKE_SOURCE_DIR}/data/icons/zelko-blink-16.png)

# The web engine's own code is not built for the sanitizers and trips over their checks; the
# helper around it is kept free of them in every build. Its message code is tested under the
# sanitizers as part of zelko_gui.
if(ZELKO_SANITIZE)
  target_compile_options(zelko-browser PRIVATE -fno-sanitize=all)
  target_link_options(zelko-browser PRIVATE -fno-sanitize=all)
endif()
