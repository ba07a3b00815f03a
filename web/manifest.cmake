# Writes stackserve.data.json: the size and SHA-256 of the content package, so that the page
# can tell a damaged or half-written download from a good one (the program is checked by the
# browser as it compiles it).
# cmake -DDIR=<build dir> -P manifest.cmake
set(path ${DIR}/stackserve.data)
file(SIZE ${path} size)
file(SHA256 ${path} sha)
file(WRITE ${DIR}/stackserve.data.json "{\"data\": {\"size\": ${size}, \"sha256\": \"${sha}\"}}\n")
