# cmake -DDATA=FOLDER [-DOWN=FOLDER] -DOUT=FILE -P web-data-args.cmake: writes
# the emcc arguments that preload FOLDER (or, where it was not made, OWN) as
# /data, none for an empty folder (emcc's packager refuses one); the page
# then makes /data itself.
if(NOT IS_DIRECTORY "${DATA}" AND OWN)
  set(DATA "${OWN}")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${DATA}/*")
set(args "")
if(entries)
  set(args "--preload-file \"${DATA}@/data\"")
endif()
file(WRITE "${OUT}.new" "${args}\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
