# Writes what the page and its service worker check the build's files against:
#  - stackserve.data.json: the size and SHA-256 of the content package, so that the page can
#    tell a damaged or half-written download from a good one (the program is checked by the
#    browser as it compiles it);
#  - sw.js, from service_worker.js.in: the SHA-256 of every file the game is played from, and
#    the build's name (a digest of those), so that each build has its own worker and cache.
# cmake -DDIR=<build dir> -DSOURCE=<web source dir> -P manifest.cmake
set(path ${DIR}/stackserve.data)
file(SIZE ${path} size)
file(SHA256 ${path} sha)
file(WRITE ${DIR}/stackserve.data.json "{\"data\": {\"size\": ${size}, \"sha256\": \"${sha}\"}}\n")

set(offline_files index.html stackserve.js stackserve.wasm stackserve.data stackserve.data.json
                  stackserve.webmanifest icon-192.png icon-512.png)
set(entries "")
set(all "")
foreach(name ${offline_files})
  if(NOT EXISTS ${DIR}/${name})
    message(FATAL_ERROR "manifest.cmake: the build has no ${name}")
  endif()
  file(SHA256 ${DIR}/${name} digest)
  list(APPEND entries "\n  \"${name}\": \"${digest}\"")
  string(APPEND all "${name} ${digest}\n")
endforeach()
list(JOIN entries "," FILES)
set(FILES "{${FILES}\n}")
string(SHA256 BUILD "${all}")
string(SUBSTRING ${BUILD} 0 16 BUILD)
configure_file(${SOURCE}/service_worker.js.in ${DIR}/sw.js @ONLY)
