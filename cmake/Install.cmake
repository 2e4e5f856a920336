# Installation into a prefix: "cmake --install <build> --prefix ~/.local" for one user,
# "sudo cmake --install <build> --prefix /usr/local" for all users. It lays out
#   <prefix>/lib/zelko/                         the program folder, as the build lays it out
#   <prefix>/bin/zelko                          a link to the program
#   <prefix>/share/applications/zelko.desktop   the entry in the desktop's menu
#   <prefix>/share/icons/hicolor/*/apps/zelko.*  its icon in every size
# The program folder keeps programs and their data together (the programs find their data
# beside themselves), so it lies below lib/ rather than share/.

set(ZELKO_INSTALL_FOLDER lib/zelko)

set(zelko_programs uninstall)
if(TARGET Zelko)
  list(APPEND zelko_programs Zelko zelko-browser)
endif()
install(TARGETS ${zelko_programs} RUNTIME DESTINATION ${ZELKO_INSTALL_FOLDER})

# The rest of the program folder: data, language, help and default files. A folder "Zelko"
# is a data folder that a run from the build tree made for itself, not part of the product.
set(zelko_program_patterns)
foreach(program IN LISTS zelko_programs)
  list(APPEND zelko_program_patterns PATTERN ${program} EXCLUDE)
endforeach()
install(DIRECTORY ${ZELKO_PROGRAM_DIR}/ DESTINATION ${ZELKO_INSTALL_FOLDER}
  USE_SOURCE_PERMISSIONS ${zelko_program_patterns})

# What starts the main program from the desktop; a build without the Qt programs has none.
if(TARGET Zelko)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
  file(CREATE_LINK ../${ZELKO_INSTALL_FOLDER}/Zelko ${CMAKE_BINARY_DIR}/launcher/zelko SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/launcher/zelko DESTINATION bin)

  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zelko-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zelko.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zelko.svg DESTINATION share/icons/hicolor/scalable/apps)

  # The entry names the installed program by its full path, known only at install time.
  install(CODE "
    set(ZELKO_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/zelko.desktop.in\")
    set(ZELKO_INSTALL_FOLDER \"${ZELKO_INSTALL_FOLDER}\")
  ")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)
endif()
