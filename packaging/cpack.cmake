# SPDX-License-Identifier: MIT
# Read by cpack for each package it makes. Without dpkg-shlibdeps a Debian
# package would name none of the libraries the programs need, and CPack
# would make it anyway: refuse instead. The files' dates come from
# SOURCE_DATE_EPOCH, else from the last commit at configure time.
cmake_policy(SET CMP0109 NEW)   # a program is what may be run, as for CPack itself
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing: the Debian package needs it to name its dependencies "
                        "(install dpkg-dev, as tools/setup.sh does)")
  endif()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_READER_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_READER_SOURCE_DATE_EPOCH})
endif()
