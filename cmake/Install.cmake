# What `cmake --install` and the Debian package put where: the programs and the three
# libraries (with their headers and pkg-config files, so that other programs can use the
# engine), the read-only data, the machine-wide settings file, and what a desktop needs to
# offer the program: its menu entry, icons, MIME types, AppStream data and manual pages.
set(OV_DATA_DIR ${CMAKE_INSTALL_DATADIR}/orvixview)
set(OV_DESKTOP ${PROJECT_SOURCE_DIR}/data/desktop)

install(TARGETS orvixview ovimg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ovengine rasterfx32 thumbkit LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY engine/include/ovengine rasterfx32/include/rasterfx32
                  thumbkit/include/thumbkit
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The prefix is found from where the .pc file lies, so that a package or a staged install
# works wherever it ends up.
file(RELATIVE_PATH PC_UP /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
set(PC_PREFIX "\${pcfiledir}/${PC_UP}")
string(REGEX REPLACE "/$" "" PC_PREFIX "${PC_PREFIX}")
# ovengine needs nothing of its users; the other two build on it.
foreach(library IN ITEMS ovengine rasterfx32 thumbkit)
  set(PC_NAME ${library})
  get_target_property(PC_VERSION ${library} VERSION)
  set(PC_REQUIRES "")
  set(PC_LIBS "")
  if(library STREQUAL "ovengine")
    set(PC_DESCRIPTION "Orvix Viewer's imaging engine: load, save, process and display pictures")
  else()
    set(PC_REQUIRES "ovengine")
    set(PC_LIBS "-lovengine")
    if(library STREQUAL "rasterfx32")
      set(PC_DESCRIPTION "Orvix Viewer's effects, brushes and previews over the engine")
    else()
      set(PC_DESCRIPTION "Orvix Viewer's thumbnails and file facts over the engine")
    endif()
  endif()
  configure_file(cmake/pkgconfig/library.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${library}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${library}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(DIRECTORY data/help data/samples DESTINATION ${OV_DATA_DIR})
# The machine-wide settings are read from /etc/orvixview wherever the program lives.
configure_file(data/HKEY_LOCAL_MACHINE.reg.in ${CMAKE_BINARY_DIR}/HKEY_LOCAL_MACHINE.reg @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/HKEY_LOCAL_MACHINE.reg DESTINATION /etc/orvixview)

install(FILES ${OV_DESKTOP}/orvixview.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# AppStream wants the file named after the component's id.
install(FILES ${OV_DESKTOP}/orvixview.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.vorn.orvixview.metainfo.xml)
install(DIRECTORY ${OV_DESKTOP}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${OV_DESKTOP}/orvixview-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME orvixview.xml)
install(FILES ${OV_DESKTOP}/orvixview.1 ${OV_DESKTOP}/ovimg.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
