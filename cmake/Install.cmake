# What `cmake --install` puts under the prefix, in the layout the game looks for its resources in
# (bin/../share/lanesong): the game and the tool, the resources, a desktop entry with its icon and
# the lanesong(6) manual page, written from the game's own --help.
install(TARGETS lanesong lanesong-tool RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY assets/ DESTINATION "${CMAKE_INSTALL_DATADIR}/lanesong" PATTERN desktop EXCLUDE)
install(FILES assets/desktop/lanesong.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES assets/desktop/lanesong.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES assets/LICENSES.md DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/lanesong" RENAME copyright)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manual "${CMAKE_BINARY_DIR}/man/lanesong.6.gz")
add_custom_command(
  OUTPUT "${manual}"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/help-to-man.py" $<TARGET_FILE:lanesong> "${PROJECT_VERSION}"
          "${manual}"
  DEPENDS lanesong "${CMAKE_SOURCE_DIR}/cmake/help-to-man.py"
  COMMENT "Writing the lanesong(6) manual page from lanesong --help")
add_custom_target(lanesong-manual ALL DEPENDS "${manual}")
install(FILES "${manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
