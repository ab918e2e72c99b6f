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

# Conversions from floating point to integers as WebAssembly's saturating
# instructions, one each, where the compiler otherwise guards each one with a
# range test and a branch (the results differ only where C++ leaves them
# undefined). Every engine with wasm SIMD, which the build needs, has them.
add_compile_options(-mnontrapping-fptoint)

# Node builds: the host's files and environment; the browser pages set ATELIER_BROWSER.
set(node_only $<NOT:$<BOOL:$<TARGET_PROPERTY:ATELIER_BROWSER>>>)
# The code is optimised when compiled; linking at -O3 adds the whole-program
# passes (Binaryen's), a few seconds a program, for about 5 % fewer
# instructions a frame (bumpcube's), which ./bench web counts.
add_link_options(
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "$<${node_only}:-O3>"
  "$<${node_only}:-sNODERAWFS=1>"
  "$<${node_only}:--pre-js=${ATELIER_WEB_SOURCE_DIR}/runtime/node-environment.js>")

# The gallery's pages, in its order: the names in web/gallery.json. Other
# program folders build for node only.
set(ATELIER_GALLERY_LIST ${ATELIER_WEB_SOURCE_DIR}/gallery.json)
file(READ ${ATELIER_GALLERY_LIST} gallery_json)
string(JSON gallery_count LENGTH "${gallery_json}")
set(ATELIER_WEB_PAGES)
math(EXPR gallery_last "${gallery_count} - 1")
foreach(i RANGE ${gallery_last})
  string(JSON page_name GET "${gallery_json}" ${i} name)
  list(APPEND ATELIER_WEB_PAGES ${page_name})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ATELIER_GALLERY_LIST})
set(ATELIER_PAGE_GENERATOR ${ATELIER_WEB_SOURCE_DIR}/generate/pages.js ${ATELIER_WEB_SOURCE_DIR}/generate/highlight.js)

# NAME_web: the program for its page play.html?NAME, frames awaited through
# ASYNCIFY; beside it the page's source listing, made from the program's
# folder, and its thumbnail, the program's first frame.
function(atelier_web_page name)
  if(NOT name IN_LIST ATELIER_WEB_PAGES)
    return()
  endif()
  add_executable(${name}_web ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name}_web PRIVATE ${name}_lib)
  set_target_properties(${name}_web PROPERTIES
    ATELIER_BROWSER ON
    OUTPUT_NAME ${name}
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${ATELIER_WEB_DIR})
  # The data folder is known once the assets are made: the generated one,
  # else the program's own folder, where ./run starts it.
  set(data_args ${CMAKE_BINARY_DIR}/web-data/${name}.args)
  add_custom_command(
    OUTPUT ${data_args}
    COMMAND ${CMAKE_COMMAND} -DDATA=${ATELIER_ASSETS_DIR}/${name} -DOWN=${CMAKE_CURRENT_SOURCE_DIR}
            -DOUT=${data_args} -P ${CMAKE_SOURCE_DIR}/cmake/web-data-args.cmake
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
  # The page's list of downloads with their sizes, for its progress bar.
  add_custom_command(TARGET ${name}_web POST_BUILD
    COMMAND ${ATELIER_NODE} ${ATELIER_WEB_SOURCE_DIR}/generate/pages.js files ${name} ${ATELIER_WEB_DIR}
    VERBATIM)

  file(RELATIVE_PATH repo_path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB program_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_custom_command(
    OUTPUT ${ATELIER_WEB_DIR}/sources/${name}.html
    COMMAND ${ATELIER_NODE} ${ATELIER_WEB_SOURCE_DIR}/generate/pages.js sources ${name}
            ${CMAKE_CURRENT_SOURCE_DIR} ${repo_path} ${ATELIER_WEB_DIR}
    DEPENDS ${program_sources} ${ATELIER_PAGE_GENERATOR}
    COMMENT "The source listing of ${name}"
    VERBATIM)
  set(thumbnail ${ATELIER_WEB_DIR}/thumbnails/${name}.webp)
  add_custom_command(
    OUTPUT ${thumbnail}
    COMMAND bash ${ATELIER_WEB_SOURCE_DIR}/generate/thumbnail.sh ${ATELIER_NODE} $<TARGET_FILE:${name}>
            ${ATELIER_ASSETS_DIR}/${name} ${CMAKE_CURRENT_SOURCE_DIR} ${thumbnail}
    DEPENDS ${name} ${data_args} ${ATELIER_WEB_SOURCE_DIR}/generate/thumbnail.sh
            ${ATELIER_WEB_SOURCE_DIR}/generate/thumbnail.py
    COMMENT "The thumbnail of ${name}"
    VERBATIM)
  add_custom_target(${name}_web_page ALL DEPENDS ${ATELIER_WEB_DIR}/sources/${name}.html ${thumbnail})
endfunction()

# The gallery beside the pages: web/*.html, *.js, *.css, and programs.js made from the list.
file(GLOB site_files CONFIGURE_DEPENDS ${ATELIER_WEB_SOURCE_DIR}/*.html ${ATELIER_WEB_SOURCE_DIR}/*.js
     ${ATELIER_WEB_SOURCE_DIR}/*.css)
set(site_stamp ${CMAKE_BINARY_DIR}/web-data/site.stamp)
add_custom_command(
  OUTPUT ${site_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ATELIER_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${site_files} ${ATELIER_WEB_DIR}
  COMMAND ${ATELIER_NODE} ${ATELIER_WEB_SOURCE_DIR}/generate/pages.js list ${ATELIER_GALLERY_LIST}
          ${ATELIER_WEB_DIR}/programs.js
  COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
  DEPENDS ${site_files} ${ATELIER_GALLERY_LIST} ${ATELIER_PAGE_GENERATOR}
  COMMENT "Copying the gallery"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${site_stamp})
