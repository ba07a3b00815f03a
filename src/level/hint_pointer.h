// The strip with a one-line hint and the pointing hand, as the first-level guide and the
// first-use hints show them. The hand glides from where something is taken to where it goes
// (or rests beside the one thing it shows), and the strip stands where it can be read; neither
// ever covers the things the hint is about nor the boxes the caller keeps clear (the stack on
// the plate, the order bubbles), wherever those stand at the moment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "level/hint_layout.h"

class HintPointer {
public:
    // `text` lies on the strip (its parent); `hand` is the hand's object, its pictures hanging
    // below its fingertip. `fixed` are objects the strip and the hand always leave clear (the
    // HUD, buttons). Either part may be missing; then only the other shows.
    void attach(host::Ref<host::TextMesh> text, host::ObjectRef hand, std::vector<host::ObjectRef> fixed,
                float handSeconds);

    // The strip shows `line`; the hand's glide starts over.
    void say(const std::string& line);
    void hide();

    // One frame: the hand shows the way from `from` to `to` (rests beside `to` when `from` is
    // null; hidden when `to` is null or no place leaves everything clear), and the strip moves
    // out of the way where it must.
    void update(host::World& world, const host::Object* from, const host::Object* to,
                const std::vector<hint_layout::Box>& keepClear, float deltaTime);

    const std::optional<hint_layout::HandRoute>& handRoute() const { return route_; }

    // What a hint must never hide of the orders: the stack on the plate and the bubble of every
    // customer showing one.
    static std::vector<hint_layout::Box> ordersInView(host::World& world);
    // What it had better not hide where there is room: the patience bar of every customer showing one.
    static std::vector<hint_layout::Box> patienceInView(host::World& world);

private:
    void placeHand(float deltaTime);
    void placeStrip(host::World& world, const std::vector<hint_layout::Box>& keepClear);

    host::Ref<host::TextMesh> text_;
    host::ObjectRef strip_, hand_;
    std::vector<host::ObjectRef> fixed_;
    float handSeconds_ = 1.2f;
    float handClock_ = 0;
    hint_layout::HandShape handShape_;
    host::Vec2 handFromTip_;          // the hand's position relative to its fingertip
    host::Vec2 stripHome_, stripSize_;
    std::optional<host::Vec2> stripAt_;
    std::optional<hint_layout::HandRoute> route_;
};
