// Helpers for tests that run the game headless: a temporary folder, and a finished run's
// output split into lines.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

inline const std::string kFixtures = STACKSERVE_TEST_FIXTURES "/app";

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path(const std::string& name = "") const { return name.empty() ? path_ : path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

private:
    std::string path_;
};

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What a run left behind.
struct RunResult {
    int status = -1;
    std::vector<std::string> log;  // "FRAME\tLEVEL\tMESSAGE"
    std::string errors;

    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // The lines whose message (after FRAME and LEVEL) is exactly this.
    std::vector<std::string> withMessage(const std::string& message) const {
        std::vector<std::string> out;
        for (auto& l : log) {
            auto tab = l.find('\t', l.find('\t') + 1);
            if (tab != std::string::npos && l.substr(tab + 1) == message) out.push_back(l);
        }
        return out;
    }
};

inline std::ostream& operator<<(std::ostream& os, const RunResult& r) {
    os << "status " << r.status << "\n--- log\n";
    for (auto& l : r.log) os << l << "\n";
    return os << "--- errors\n" << r.errors;
}

}  // namespace apptest
