# The Windows build. Where the dependencies hold glibc's sinf, cosf and
# sincosf (tools/ports/windows-deps.sh builds them), they come before the C
# library's on every link line: the programs' float trigonometry then gives
# the same bits as on Linux, and so the same pixels. mingw-w64 keeps its
# sincosf in one object with sincos, which a program may need as well: the
# first definition, glibc's, is then the one taken.
if(ATELIER_WINDOWS_DEPS AND EXISTS ${ATELIER_WINDOWS_DEPS}/lib/libsincosf.a)
  foreach(lang C CXX)
    set(CMAKE_${lang}_STANDARD_LIBRARIES "${ATELIER_WINDOWS_DEPS}/lib/libsincosf.a ${CMAKE_${lang}_STANDARD_LIBRARIES}")
  endforeach()
  add_link_options(-Wl,--allow-multiple-definition)
endif()
