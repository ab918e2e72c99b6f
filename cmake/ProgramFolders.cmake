# Program folders are found, not listed: a folder in programs/, in examples/
# or at the top level whose CMakeLists.txt calls atelier_program(NAME) is a program.
# tools/program-folders.sh applies the same rule for ./run.

# Sets OUT to the folders (relative to the project) of every program, sorted.
function(atelier_find_program_folders out)
  file(GLOB candidates LIST_DIRECTORIES false RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt ${PROJECT_SOURCE_DIR}/programs/*/CMakeLists.txt
    ${PROJECT_SOURCE_DIR}/examples/*/CMakeLists.txt)
  list(SORT candidates)
  set(folders)
  foreach(candidate IN LISTS candidates)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${candidate} calls REGEX "^[ \t]*atelier_program[ \t]*\\(")
    if(calls)
      get_filename_component(folder ${candidate} DIRECTORY)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
