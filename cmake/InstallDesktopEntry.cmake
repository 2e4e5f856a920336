# Runs at install time (see Install.cmake): writes the desktop entry with the full path of the
# installed program straight into <prefix>/share/applications.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/${ZELKO_INSTALL_FOLDER}/Zelko")

# The Exec value holds the path as one quoted argument: inside the quotes '"', '`', '$' and
# '\' take a backslash, every backslash is then doubled as in any value, and '%' (which starts
# a field code) is written twice.
string(REPLACE "\\" "\\\\\\\\" program "${program}")
string(REPLACE "\"" "\\\\\"" program "${program}")
string(REPLACE "`" "\\\\`" program "${program}")
string(REPLACE "$" "\\\\$" program "${program}")
string(REPLACE "%" "%%" program "${program}")
set(ZELKO_INSTALLED_PROGRAM "${program}")

set(entry "${prefix}/share/applications/zelko.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${ZELKO_DESKTOP_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
