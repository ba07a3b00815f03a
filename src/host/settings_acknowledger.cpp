/*
 * Formats all entries of a commit into one string, then hands it straight to file descriptor 2,
 * with no stdio buffer between.
 */
#include "host/settings_acknowledger.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>

namespace host {

SettingsAcknowledger::SettingsAcknowledger() : on_(std::getenv("STACKSERVE_SETTINGS_ACK") != nullptr) {}

void SettingsAcknowledger::operator()(const std::vector<SettingsBatch::Entry>& entries) const {
    if (!on_) return;
    // The count belongs to this object, so its first commit is #1.
    std::string lines, commit = "acknowledged #" + std::to_string(++commits_) + " ";
    for (auto& e : entries) {
        lines += commit + e.key + "=";
        std::visit(
            [&](auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) lines += v;
                else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                    char buf[32];
                    // Nine significant digits identify any float exactly: 0.1f becomes
                    // 0.100000001.
                    std::snprintf(buf, sizeof buf, "%.9g", double(v));
                    lines += buf;
                } else lines += std::to_string(v);
            },
            e.value);
        lines += "\n";
    }
    // A partial write resumes at the first unsent byte; an error drops the rest, as the values are
    // already committed.
    for (std::size_t done = 0; done < lines.size();) {
        ssize_t n = ::write(2, lines.data() + done, lines.size() - done);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

}  // namespace host
