// The peer of the frame loop: a bare loop of virtual frame-step calls over the same number of
// objects, each holding its one behaviour by pointer, with no ordering rules, no error guard, no
// tasks and no activity checks. What the engine adds on top of this is its own cost.
#pragma once

#include <memory>
#include <vector>

namespace peers {

struct BareBehaviour {
    virtual ~BareBehaviour() = default;
    virtual void update() = 0;
    virtual void lateUpdate() = 0;
};

struct BareWorker final : BareBehaviour {
    long steps = 0;
    void update() override { ++steps; }
    void lateUpdate() override { ++steps; }
};

struct BareObject {
    std::unique_ptr<BareBehaviour> behaviour = std::make_unique<BareWorker>();
};

class BareLoop {
public:
    explicit BareLoop(int objects) {
        for (int i = 0; i < objects; ++i) objects_.push_back(std::make_unique<BareObject>());
    }
    void step() {
        for (auto& o : objects_) o->behaviour->update();
        for (auto& o : objects_) o->behaviour->lateUpdate();
    }

private:
    std::vector<std::unique_ptr<BareObject>> objects_;
};

}  // namespace peers
