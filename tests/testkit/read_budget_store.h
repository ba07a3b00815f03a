// A settings store in memory that counts its reads and refuses them past a budget: a stored value
// that drives a loop (a count of 2147483647 products) then ends its step with an error, and the
// count shows it, instead of hanging the test or the fuzz run. Needs nothing but the engine's
// store interface.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/settings_store.h"

namespace testkit {

class ReadBudgetStore : public host::SettingsStore {
public:
    explicit ReadBudgetStore(long budget) : budget_(budget) {}
    long reads() const { return reads_; }
    long budget() const { return budget_; }

    std::int32_t getInt(std::string_view k, std::int32_t f) override { return spend(), inner_->getInt(k, f); }
    float getFloat(std::string_view k, float f) override { return spend(), inner_->getFloat(k, f); }
    std::string getString(std::string_view k, std::string_view f) override { return spend(), inner_->getString(k, f); }
    bool hasKey(std::string_view k) override { return spend(), inner_->hasKey(k); }
    void setInt(std::string_view k, std::int32_t v) override { inner_->setInt(k, v); }
    void setFloat(std::string_view k, float v) override { inner_->setFloat(k, v); }
    void setString(std::string_view k, std::string_view v) override { inner_->setString(k, v); }
    void setMany(const host::SettingsBatch& b) override { inner_->setMany(b); }

private:
    void spend() {
        if (++reads_ > budget_) throw std::runtime_error("the read budget of the store is spent");
    }
    std::unique_ptr<host::SettingsStore> inner_ = host::makeMemorySettingsStore();
    long budget_;
    long reads_ = 0;
};

}  // namespace testkit
