# Installing like a Linux game: the executable, the default pictures, the desktop entry,
# the icons, the AppStream metadata and the man page; and a .deb through CPack.
include(GNUInstallDirs)

add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE PNG::PNG)
set(ICON_SIZES 16 32 48 64 128 256)
set(ICON_FILES "")
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${CMAKE_BINARY_DIR}/icons/zimbro-fandle-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND make_icons ${CMAKE_SOURCE_DIR}/assets/pics ${CMAKE_BINARY_DIR}/icons
  DEPENDS make_icons ${PICTURE_ART}
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${ICON_FILES} ${CMAKE_BINARY_DIR}/pics)

install(TARGETS zimbro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/pics DESTINATION ${CMAKE_INSTALL_DATADIR}/zimbro-fandle)
install(FILES data/zimbro-fandle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/zimbro-fandle.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME io.github.zimbro_fandle.ZimbroFandle.metainfo.xml)
install(FILES data/zimbro.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/zimbro-fandle-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zimbro-fandle.png)
endforeach()

# A systemd unit for running a relay on a server (docs/NETWORK.md): `systemctl enable --now
# zimbro-relay`. It runs as a throwaway user with no home, no writable files and only the
# network families a relay needs.
file(WRITE ${CMAKE_BINARY_DIR}/zimbro-relay.service.in [[
[Unit]
Description=Zimbro Fandle relay: pairs the players of network games by their code
Documentation=man:zimbro(6)
After=network-online.target
Wants=network-online.target

[Service]
ExecStart=@BINDIR@/zimbro --relay 27091
Restart=on-failure
DynamicUser=yes
NoNewPrivileges=yes
ProtectSystem=strict
ProtectHome=yes
PrivateTmp=yes
PrivateDevices=yes
ProtectKernelTunables=yes
ProtectKernelModules=yes
ProtectControlGroups=yes
RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX
RestrictNamespaces=yes
LockPersonality=yes
MemoryDenyWriteExecute=yes
SystemCallArchitectures=native
LimitNOFILE=4096

[Install]
WantedBy=multi-user.target
]])
# The program's place is known only as it is installed (a package installs under /usr).
install(CODE "
  file(READ \"${CMAKE_BINARY_DIR}/zimbro-relay.service.in\" unit)
  string(REPLACE \"@BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" unit \"\${unit}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/zimbro-relay.service\" \"\${unit}\")")
install(FILES ${CMAKE_BINARY_DIR}/zimbro-relay.service DESTINATION lib/systemd/system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zimbro-fandle)
set(CPACK_PACKAGE_VENDOR "Zimbro Fandle developers")
set(CPACK_PACKAGE_CONTACT "Zimbro Fandle developers <zimbro-fandle@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player business game for one screen and one keyboard")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zimbro-fandle)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12), libpng16-16, libsodium23, libwebsockets17, libc6, libstdc++6, libgcc-s1")
include(CPack)
