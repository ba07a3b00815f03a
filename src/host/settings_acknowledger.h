// The kill harness's view of the settings store's commits (scripts/kill_harness.sh).
//
// With STACKSERVE_SETTINGS_ACK set: a line "acknowledged #N KEY=VALUE" per value on stderr
// once commit N has returned; the harness checks that every acknowledged value survives a kill
// and that no commit is half there. One write() per commit, so that a kill cannot split it.
// Without the variable it does nothing. Engine-internal: only a store calls it.
#pragma once

#include <vector>

#include "host/settings_store.h"

namespace host {

class SettingsAcknowledger {
public:
    SettingsAcknowledger();
    // Called once a commit of these values has returned.
    void operator()(const std::vector<SettingsBatch::Entry>& entries) const;

private:
    bool on_;
    mutable long commits_ = 0;
};

}  // namespace host
