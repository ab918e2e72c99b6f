# cmake --install puts the runtime where other projects find it:
#   find_package(Atelier) gives the target Atelier::runtime, which brings
#   SDL2, libpng, zlib, FreeType and threads along; pkg-config --cflags --libs atelier does the same.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ATELIER_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Atelier)

set_target_properties(atelier_runtime PROPERTIES EXPORT_NAME runtime OUTPUT_NAME atelier)
# The header needs C++17 (string_view) in the projects that include it.
target_compile_features(atelier_runtime INTERFACE cxx_std_17)
set(ATELIER_PC_EXTRA_LIBS "")
if(ATELIER_SANITIZE)
  # A library built with the sanitizers needs their run-time at every link.
  target_link_options(atelier_runtime INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  string(APPEND ATELIER_PC_EXTRA_LIBS " -fsanitize=address,undefined")
endif()
if(WIN32)
  # The system's Open dialog and message box (the CMake package names them itself).
  string(APPEND ATELIER_PC_EXTRA_LIBS " -lcomdlg32 -luser32")
endif()
if(NOT EMSCRIPTEN)
  string(APPEND ATELIER_PC_EXTRA_LIBS " -pthread") # the drawing threads
endif()

install(TARGETS atelier_runtime EXPORT AtelierTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/runtime/include/runtime/runtime.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/runtime)
install(EXPORT AtelierTargets NAMESPACE Atelier:: DESTINATION ${ATELIER_CMAKE_DIR})

write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/AtelierConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/AtelierConfig.cmake
  ${PROJECT_BINARY_DIR}/package/AtelierConfigVersion.cmake
  DESTINATION ${ATELIER_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so an installed tree can be moved.
file(RELATIVE_PATH ATELIER_PC_TO_PREFIX
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ATELIER_PC_TO_PREFIX "${ATELIER_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/package/atelier.pc.in ${PROJECT_BINARY_DIR}/package/atelier.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/atelier.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
