// Helpers for tests that run the game headless: a finished run's output split into lines (the
// temporary folder they run in is testkit::TempFolder).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/temp_folder.h"

namespace apptest {

inline const std::string kFixtures = STACKSERVE_TEST_FIXTURES "/app";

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
