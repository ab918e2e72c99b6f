# The Emscripten build (cmake/toolchains/emscripten.cmake). Every executable
# runs under node with the real file system (bin/NAME: the asset generator,
# the headless programs); each program also gets its browser page,
# BUILD/web/NAME.js + .wasm + .data, its data folder preloaded.

# Executables that node runs keep the plain name bin/NAME, as on every other platform.
set(CMAKE_EXECUTABLE_SUFFIX "")
set(CMAKE_EXECUTABLE_SUFFIX_C "")
set(CMAKE_EXECUTABLE_SUFFIX_CXX "")
# stb is used for its headers only; the host's libstb is no wasm library.
set_property(TARGET PkgConfig::STB PROPERTY INTERFACE_LINK_LIBRARIES "")
set_property(TARGET PkgConfig::STB PROPERTY INTERFACE_LINK_OPTIONS "")

set(ATELIER_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(ATELIER_WEB_SOURCE_DIR ${CMAKE_SOURCE_DIR}/web)

# glibc's sinf and cosf ahead of the C library's: the same float bits as on Linux.
if(ATELIER_WEB_DEPS)
  link_libraries(${ATELIER_WEB_DEPS}/lib/libsincosf.a)
endif()

# Node builds: the host's files and environment; the browser pages set ATELIER_BROWSER.
set(node_only $<NOT:$<BOOL:$<TARGET_PROPERTY:ATELIER_BROWSER>>>)
# The code is optimised when compiled; linking at -O1 skips the whole-program
# passes, which take most of the build's time and matter little under node.
add_link_options(
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "$<${node_only}:-O1>"
  "$<${node_only}:-sNODERAWFS=1>"
  "$<${node_only}:--pre-js=${ATELIER_WEB_SOURCE_DIR}/runtime/node-environment.js>")

# Examples with a page too, outside the gallery (web/programs.js lists them apart).
set(ATELIER_WEB_EXAMPLES input)

# NAME_web: the program for the page web/NAME.html, frames awaited through ASYNCIFY.
function(atelier_web_page name)
  # The gallery's seven and ATELIER_WEB_EXAMPLES; other program folders build for node only.
  if(NOT name IN_LIST ATELIER_PROGRAMS AND NOT name IN_LIST ATELIER_WEB_EXAMPLES)
    return()
  endif()
  add_executable(${name}_web ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name}_web PRIVATE ${name}_lib)
  set_target_properties(${name}_web PROPERTIES
    ATELIER_BROWSER ON
    OUTPUT_NAME ${name}
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${ATELIER_WEB_DIR})
  # The data folder is known once the assets are made.
  set(data_args ${CMAKE_BINARY_DIR}/web-data/${name}.args)
  add_custom_command(
    OUTPUT ${data_args}
    COMMAND ${CMAKE_COMMAND} -DDATA=${ATELIER_ASSETS_DIR}/${name} -DOUT=${data_args}
            -P ${CMAKE_SOURCE_DIR}/cmake/web-data-args.cmake
    DEPENDS ${ATELIER_ASSETS_DIR}/.generated ${CMAKE_SOURCE_DIR}/cmake/web-data-args.cmake
    VERBATIM)
  add_custom_target(${name}_web_data DEPENDS ${data_args})
  add_dependencies(${name}_web_data assets)
  add_dependencies(${name}_web ${name}_web_data)
  set(page_js ${ATELIER_WEB_SOURCE_DIR}/runtime/web-page.js)
  set(pads_js ${ATELIER_WEB_SOURCE_DIR}/runtime/web-pads.js)
  set(data_js ${ATELIER_WEB_SOURCE_DIR}/runtime/page-data.js)
  set(saves_js ${ATELIER_WEB_SOURCE_DIR}/runtime/saves.js)
  target_link_options(${name}_web PRIVATE
    -O2 -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sEXPORTED_RUNTIME_METHODS=FS -sFORCE_FILESYSTEM=1 -lidbfs.js
    @${data_args}
    --pre-js=${page_js} --pre-js=${pads_js} --pre-js=${data_js} --pre-js=${saves_js})
  set_property(TARGET ${name}_web APPEND PROPERTY LINK_DEPENDS ${page_js} ${pads_js} ${data_js} ${saves_js} ${data_args})
endfunction()

# The gallery beside the pages: web/*.html, *.js, *.css and the programs' pictures.
file(GLOB site_files CONFIGURE_DEPENDS ${ATELIER_WEB_SOURCE_DIR}/*.html ${ATELIER_WEB_SOURCE_DIR}/*.js
     ${ATELIER_WEB_SOURCE_DIR}/*.css)
file(GLOB site_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/pictures/*.png)
set(site_stamp ${CMAKE_BINARY_DIR}/web-data/site.stamp)
add_custom_command(
  OUTPUT ${site_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ATELIER_WEB_DIR}/pictures
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${site_files} ${ATELIER_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${site_pictures} ${ATELIER_WEB_DIR}/pictures
  COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
  DEPENDS ${site_files} ${site_pictures}
  COMMENT "Copying the gallery"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${site_stamp})
