// A folder of its own under $TMPDIR, removed with everything in it when the object goes. Tests,
// benchmarks and fuzz targets that need real files (a settings store, scene files, scripts, a
// damaged disk) make one here; it needs nothing but the standard library.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testkit {

class TempFolder {
public:
    // The folder's name starts with `prefix`, so a leftover one says who left it.
    explicit TempFolder(const std::string& prefix = "stackserve-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, or a name inside it ("data/settings.db").
    std::string path(const std::string& name = "") const { return name.empty() ? path_ : path_ + "/" + name; }
    std::filesystem::path folder() const { return path_; }
    // Writes the bytes to a file inside (its folders made first) and returns the file's path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = path(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file.string();
    }

private:
    std::string path_;
};

}  // namespace testkit
