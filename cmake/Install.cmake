# Where `cmake --install` puts the game, and the Debian package CPack makes of the same
# files (tools/package). The game finds its assets relative to its own executable
# (platform/host/BuildInfo.h.in), so the layout below is the one it looks for.

# Every file is of one component: the tests install that by name, which leaves the
# install_manifest.txt of a whole install (README, uninstalling) alone.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
install(TARGETS momsday RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/momsday)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Where desktop environments look for launchers and their icons.
install(FILES ${CMAKE_SOURCE_DIR}/app/momsday.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The sizes tools/make_pictures.py draws.
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/momsday-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME momsday.png)
endforeach()

# Installing copies what is built; it never builds the tests and benchmarks first (a
# package needs only the game: tools/package builds that alone).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME momsday)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};momsday;game;/")
set(CPACK_PACKAGE_VENDOR "The momsday developers")
set(CPACK_PACKAGE_CONTACT "The momsday developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D game about a mom's household day")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick one of three moms, then play the levels of one house and its garden: household tasks as touch activities, and a mom who walks, climbs, swims and flies.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the game links, as the packages that hold them: dpkg-shlibdeps reads them
# off the executable, or else they are named here as Debian 12 calls them. libGL, which
# SDL opens itself to make the window's context, is named either way.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
find_program(MOMSDAY_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MOMSDAY_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libopengl0, libstb0, libbullet3.24")
endif()
include(CPack)
