# Writes stackserve.data.json: the size and SHA-256 of the content package and the program, so
# that the page can tell a damaged or half-written download from a good one.
# cmake -DDIR=<build dir> -P manifest.cmake
foreach(f data wasm)
  set(path ${DIR}/stackserve.${f})
  file(SIZE ${path} size_${f})
  file(SHA256 ${path} sha_${f})
endforeach()
file(WRITE ${DIR}/stackserve.data.json
  "{\"data\": {\"size\": ${size_data}, \"sha256\": \"${sha_data}\"},\n \"wasm\": {\"size\": ${size_wasm}, \"sha256\": \"${sha_wasm}\"}}\n")
