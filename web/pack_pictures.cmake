# Writes the pictures the web build packages: every file of the content folder's pictures/, each
# PNG recompressed by optipng (lossless: the same pixels in fewer bytes), into a fresh folder, so
# that a picture removed from the content folder leaves the package too.
#   cmake -DSOURCE=<content>/pictures -DOUT=<folder> -DOPTIPNG=<optipng> -DSTAMP=<file> -P pack_pictures.cmake
file(REMOVE_RECURSE ${OUT})
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(rel ${files})
  get_filename_component(dir ${OUT}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(rel MATCHES "\\.png$")
    execute_process(COMMAND ${OPTIPNG} -quiet -o2 -clobber -out ${OUT}/${rel} ${SOURCE}/${rel} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "optipng could not recompress ${SOURCE}/${rel}")
    endif()
  else()
    file(COPY_FILE ${SOURCE}/${rel} ${OUT}/${rel})
  endif()
endforeach()
file(TOUCH ${STAMP})
