# SPDX-License-Identifier: MIT
# Installing, at GNUInstallDirs' paths: the programs; the help file in
# DATADIR/quirestack-reader/ (a reader finds it in share/quirestack-reader/
# beside its own bin/); the manual pages, the licence and the changelog
# gzipped as Debian ships them; the desktop file and its icon; the bash
# completion.
set(CMAKE_INSTALL_DOCDIR share/doc/quirestack-reader CACHE PATH "Documentation (the copyright file and changelog)")
include(GNUInstallDirs)
set(programs reader bookmake bookpack bookpatch helpc)
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' and C libraries' .comment notes stay out of the installed
# programs; strip (CPACK_STRIP_FILES, --strip) keeps them.
foreach(program ${programs})
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/READER.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/quirestack-reader)

# gzip -9n: no name and no time in the header, so the same page gives the
# same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(gzipped)
function(reader_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "\"$0\" -9n <\"$1\" >\"$2\"" ${GZIP_PROGRAM} ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(gzipped ${gzipped} ${output} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
file(GLOB pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.1)
foreach(page ${pages})
  get_filename_component(name ${page} NAME)
  reader_gzip(${page} ${PROJECT_BINARY_DIR}/man/${name}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# bookmake(1) tells of bookpack and bookpatch too: their pages are links to it.
foreach(page bookpack bookpatch)
  file(CREATE_LINK bookmake.1.gz ${PROJECT_BINARY_DIR}/man/${page}.1.gz SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
reader_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(gzipped ALL DEPENDS ${gzipped})
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES packaging/quirestack-reader.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quirestack-reader.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# bash-completion loads a command's completion from a file of its name:
# the reader's, and links to it for the tools.
set(completions ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES packaging/bash-completion RENAME reader DESTINATION ${completions})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/completions)
foreach(program bookmake bookpack bookpatch helpc)
  file(CREATE_LINK reader ${PROJECT_BINARY_DIR}/completions/${program} SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/completions/${program} DESTINATION ${completions})
endforeach()

# `cpack -G DEB`: a Debian package of the same files under /usr, its library
# dependencies found by dpkg-shlibdeps (packaging/cpack.cmake refuses to
# make one without it); pandoc, which bookmake runs for documents other
# than plain text, recommended. SOURCE_DATE_EPOCH (else the last commit's
# time) dates every file in it, so two builds of the same tree give the
# same package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quirestack-reader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode reader for e-books and documents")
set(CPACK_PACKAGE_DESCRIPTION "The Quirestack Reader shows an e-book or a document in a full-screen text
window of a terminal, one chapter at a time, with a menu bar, a status line,
help and a bookmark that keeps the reading place.
.
It reads EPUB, HTML, Markdown, DOCX, ODT, reStructuredText and LaTeX
through pandoc, and plain text as it is: it makes the book of the document
once, keeps it and opens it at once the next time. A text can be found in
a chapter or in the whole book, and a chapter or the whole book printed.
.
bookmake makes a book of numbered chapter files from a text or a
document; bookpack compresses its chapters, bookpatch sets up a copy of
the reader for a book, and helpc compiles help files.")
set(CPACK_PACKAGE_CONTACT "The Quirestack Reader developers <reader@quirestack.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS pandoc)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack.cmake)
# The last commit's time, for a cpack run without SOURCE_DATE_EPOCH.
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE CPACK_READER_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
include(CPack)
