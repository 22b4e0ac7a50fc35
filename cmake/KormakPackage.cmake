# What `cmake --install` puts in place beside the binary: the man page and the bash completion.
# The Debian package (debian/) is built from this install. A Windows build installs kormak.exe
# alone.
include(GNUInstallDirs)
if(WIN32)
  return()
endif()

# Debian keeps man pages compressed, without a name or a time stamp in the gzip header so that
# the same source gives the same package.
set(kormak_man_page ${PROJECT_BINARY_DIR}/kormak.1.gz)
add_custom_command(OUTPUT ${kormak_man_page}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/kormak.1 > ${kormak_man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/kormak.1
  VERBATIM)
add_custom_target(kormak_man_page ALL DEPENDS ${kormak_man_page})

install(FILES ${kormak_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/kormak.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kormak)
