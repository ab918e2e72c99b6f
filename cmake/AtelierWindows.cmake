# The Windows build. Where the dependencies hold glibc's sinf and cosf
# (tools/ports/windows-deps.sh builds them), they come before the C library's
# on every link line: the programs' float trigonometry then gives the same
# bits as on Linux, and so the same pixels.
if(ATELIER_WINDOWS_DEPS AND EXISTS ${ATELIER_WINDOWS_DEPS}/lib/libsincosf.a)
  foreach(lang C CXX)
    set(CMAKE_${lang}_STANDARD_LIBRARIES "${ATELIER_WINDOWS_DEPS}/lib/libsincosf.a ${CMAKE_${lang}_STANDARD_LIBRARIES}")
  endforeach()
endif()
