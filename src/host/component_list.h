// The components of one object, in attachment order, owned by it.
//
// Drawing, picking and the game rules ask an object for a component of some kind many times a
// frame, and nearly every object has at most three components (a customer: its picture, its
// sound and its rules; most others one or none). Up to three are held inside the object itself,
// so that finding one reads the object and that component and no separate list; a fourth moves
// them all to one array of their own. It behaves as the vector of owners it replaces: indexes
// and order never change, adding may move the owners (not the components), and the components
// are destroyed first to last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "host/component.h"

namespace host {

class ComponentList {
public:
    using Owner = std::unique_ptr<Component>;

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        Owner* d = data();
        for (std::uint32_t i = 0; i < size_; ++i) d[i].reset();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Owner& operator[](std::size_t i) const { return data()[i]; }
    const Owner* begin() const { return data(); }
    const Owner* end() const { return data() + size_; }

    void push_back(Owner component) {
        if (size_ == capacity_) grow();
        data()[size_++] = std::move(component);
    }

private:
    static constexpr std::uint32_t kInline = 3;
    Owner* data() { return spilled_ ? spilled_.get() : held_; }
    const Owner* data() const { return spilled_ ? spilled_.get() : held_; }
    void grow() {
        auto bigger = std::make_unique<Owner[]>(std::size_t(capacity_) * 2);
        Owner* d = data();
        for (std::uint32_t i = 0; i < size_; ++i) bigger[i] = std::move(d[i]);
        spilled_ = std::move(bigger);
        capacity_ *= 2;
    }

    std::unique_ptr<Owner[]> spilled_;  // null while the components fit in held_
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    Owner held_[kInline];
};

}  // namespace host
