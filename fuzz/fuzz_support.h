// What the fuzz targets share: a folder of their own for files made from the input, and a log
// that swallows the expected complaints about bad input.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "host/log.h"
#include "testkit/temp_folder.h"

namespace fuzz_support {

// A folder under $TMPDIR made once per process (the fuzzer's workers are processes).
inline const std::filesystem::path& scratch() {
    static const testkit::TempFolder folder("stackserve-fuzz");
    static const std::filesystem::path dir = folder.folder();
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Log lines about refused input are the expected outcome; keep them off the fuzzer's output.
struct QuietLog {
    QuietLog() { host::log::setEchoToStderr(false); }
};

}  // namespace fuzz_support
