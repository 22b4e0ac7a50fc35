# What `cmake --install` puts in place beside the binary, and the Debian package CPack makes of
# it (`cpack -G DEB` in the build directory). A Windows build installs kormak.exe alone.
include(GNUInstallDirs)
if(WIN32)
  return()
endif()

# Debian keeps man pages and changelogs compressed, without a name or a time stamp in the gzip
# header so that the same source gives the same package.
function(kormak_gzip_file source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(kormak_man_page ${PROJECT_BINARY_DIR}/kormak.1.gz)
set(kormak_changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
kormak_gzip_file(${PROJECT_SOURCE_DIR}/kormak.1 ${kormak_man_page})
kormak_gzip_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian ${kormak_changelog})
add_custom_target(kormak_package_files ALL DEPENDS ${kormak_man_page} ${kormak_changelog})

install(FILES ${kormak_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${kormak_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/kormak.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kormak)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kormak)
set(CPACK_PACKAGE_VENDOR Korvex)
set(CPACK_PACKAGE_CONTACT "Korvex maintainers <maintainers@korvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plan the re-indexing of a bulletin board's file areas")
set(CPACK_PACKAGE_DESCRIPTION
  "kormak reads a board host's file-area configuration FAREA.DAT, compares
the DOS date and time stamps of every area's list file and index file,
shows the areas whose list is newer than their index on an 80x25 text
screen, and writes the DOS batch file kormakx.bat that re-indexes them.
It does the job of a small MS-DOS utility byte for byte, for boards whose
files a DOS emulator also mounts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
