// An object holds its first few components in itself and moves them all to an array of their
// own past that (host/component_list.h). Whatever the count, and whatever happens to the object
// in the middle of a frame (cloned, components added, destroyed, re-parented), its components
// stay in attachment order, each found by kind and name, each stepped, and each destroyed once,
// first to last, with its object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

using hosttest::Recorder;
using hosttest::Scripted;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A component that writes its label to `gone` when it is destroyed.
struct Noted : host::Component {
    static inline std::vector<std::string> gone;
    explicit Noted(std::string l) : label(std::move(l)) {}
    ~Noted() override { gone.push_back(label); }
    std::string label;
};

class ComponentStorage : public hosttest::EngineTest {
protected:
    ComponentStorage() { Noted::gone.clear(); }

    // Recorders named r0, r1, ... with a renderer after every second one: `count` components.
    host::Object& objectWith(const std::string& name, int count) {
        host::Object& o = world().createObject(name);
        for (int i = 0; i < count; ++i)
            if (i % 3 == 2)
                o.add<host::Renderer>().sortingOrder = i;
            else
                o.add<Recorder>().label = "r" + std::to_string(i);
        return o;
    }
    // What the object holds, in order: "r0", "Renderer 2", ...
    static std::vector<std::string> held(const host::Object& o) {
        std::vector<std::string> out;
        for (auto& c : o.components()) {
            EXPECT_EQ(&c->object(), &o);
            if (auto* r = dynamic_cast<const Recorder*>(c.get()))
                out.push_back(r->label);
            else if (auto* p = dynamic_cast<const host::Renderer*>(c.get()))
                out.push_back(c->typeName() + " " + std::to_string(p->sortingOrder));
            else
                out.push_back(c->typeName());
        }
        return out;
    }
    static std::vector<std::string> expected(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(i % 3 == 2 ? "Renderer " + std::to_string(i) : "r" + std::to_string(i));
        return out;
    }
};

TEST_F(ComponentStorage, EveryCountKeepsItsOrderAndFindsEachKindAndName) {
    for (int count : {0, 1, 2, 3, 4, 5, 7, 13}) {
        SCOPED_TRACE("components: " + std::to_string(count));
        host::Object& o = objectWith("Holder" + std::to_string(count), count);
        EXPECT_EQ(o.components().size(), std::size_t(count));
        EXPECT_EQ(o.components().empty(), count == 0);
        EXPECT_THAT(held(o), ElementsAreArray(expected(count)));
        for (int i = 0; i < count; ++i) {
            const host::Component& c = *o.components()[std::size_t(i)];
            EXPECT_EQ(host::componentIndex(c), i);
            EXPECT_EQ(host::componentAtIndex(o, i), &c);
            EXPECT_EQ(c.typeName(), i % 3 == 2 ? "Renderer" : "Recorder");
        }
        // The first of each kind, by type and by registered name.
        auto* firstRecorder = count > 0 ? o.components()[0].get() : nullptr;
        auto* firstRenderer = count > 2 ? o.components()[2].get() : nullptr;
        EXPECT_EQ(o.get<Recorder>(), firstRecorder);
        EXPECT_EQ(o.get<host::Behaviour>(), firstRecorder);
        EXPECT_EQ(o.get<host::Renderer>(), firstRenderer);
        EXPECT_EQ(o.findComponent("Recorder"), firstRecorder);
        EXPECT_EQ(o.findComponent("Renderer"), firstRenderer);
        EXPECT_EQ(o.get<host::AudioSource>(), nullptr);
        EXPECT_EQ(o.findComponent("AudioSource"), nullptr);
    }
    // Every recorder of every holder steps, holders in creation order, components in order.
    tw.frame();
    std::vector<std::string> updates;
    for (int count : {0, 1, 2, 3, 4, 5, 7, 13})
        for (int i = 0; i < count; ++i)
            if (i % 3 != 2) updates.push_back("update:r" + std::to_string(i));
    EXPECT_THAT(only({"update"}), ElementsAreArray(updates));
}

TEST_F(ComponentStorage, AClonedTreeHoldsEveryComponentInOrderOnItsOwnObjects) {
    for (int count : {1, 3, 4, 8}) {
        SCOPED_TRACE("components: " + std::to_string(count));
        host::Object& root = objectWith("Root" + std::to_string(count), count);
        host::Object& child = objectWith("Child", count + 1);
        child.setParent(&root);
        // The first recorder points at the last component of the child: remapped by its index.
        auto& last = *child.components()[std::size_t(count)];
        root.require<Recorder>().peer = dynamic_cast<Recorder*>(&last) ? host::refTo(static_cast<Recorder&>(last))
                                                                        : host::Ref<Recorder>();
        host::Object& clone = world().instantiate(root);
        // A clone of the clone, so that what cloning made is itself cloned whole.
        host::Object& again = world().instantiate(clone);
        for (host::Object* copy : {&clone, &again}) {
            EXPECT_THAT(held(*copy), ElementsAreArray(expected(count)));
            host::Object& copiedChild = *copy->findChild("Child");
            EXPECT_THAT(held(copiedChild), ElementsAreArray(expected(count + 1)));
            auto* peer = copy->require<Recorder>().peer.getOrNull();
            if (root.require<Recorder>().peer)
                EXPECT_EQ(peer, copiedChild.components()[std::size_t(count)].get());
            else
                EXPECT_EQ(peer, nullptr);
        }
        // The originals are untouched.
        EXPECT_THAT(held(root), ElementsAreArray(expected(count)));
    }
}

// A step of an earlier object adds components to a later one that already holds three, so that
// its components move while the phase walks the scene: the later object's components all take
// their steps, and the added ones start in the next frame, as any added behaviour does.
TEST_F(ComponentStorage, ComponentsAddedInTheMiddleOfAWalkTakePartInOrder) {
    Scripted& adder = makeScripted("Adder");
    host::Object& later = objectWith("Later", 3);
    tw.frame();
    takeEvents();
    adder.update = [&](Scripted& self) {
        later.add<Recorder>().label = "added" + std::to_string(later.components().size());
        later.add<Recorder>().label = "added" + std::to_string(later.components().size());
        self.update = nullptr;
    };
    tw.frame();
    EXPECT_THAT(only({"update", "create"}), ElementsAre("create:Later", "create:Later", "update:r0", "update:r1"));
    takeEvents();
    tw.frame();
    EXPECT_THAT(only({"start", "update"}),
                ElementsAre("start:added3", "start:added4", "update:r0", "update:r1", "update:added3", "update:added4"));
    EXPECT_EQ(later.get<host::Renderer>(), later.components()[2].get());
}

// Objects destroyed by a step in the middle of the walk keep their components to the end of the
// frame, then lose them first to last; re-parenting an object in the middle of the walk takes its
// components along, and destroying its old parent then leaves them alone.
TEST_F(ComponentStorage, ObjectsDestroyedOrReparentedInTheMiddleOfAWalkKeepTheirComponentsRight) {
    for (int count : {1, 3, 4, 6}) {
        SCOPED_TRACE("components: " + std::to_string(count));
        Noted::gone.clear();
        Scripted& mover = makeScripted("Mover");
        host::Object& doomed = world().createObject("Doomed");
        host::Object& oldParent = world().createObject("OldParent");
        host::Object& newParent = world().createObject("NewParent");
        host::Object& moved = objectWith("Moved", count);
        moved.setParent(&oldParent);
        for (int i = 0; i < count; ++i) doomed.add<Noted>("n" + std::to_string(i));
        std::vector<std::string> expectedGone;
        for (int i = 0; i < count; ++i) expectedGone.push_back("n" + std::to_string(i));
        host::Ref<Noted> firstNoted = host::refTo(*doomed.get<Noted>());
        tw.frame();
        takeEvents();

        mover.update = [&](Scripted& self) {
            self.world().destroy(doomed);
            moved.setParent(&newParent);
            self.world().destroy(oldParent);
            self.update = nullptr;
        };
        tw.frame();
        EXPECT_THAT(Noted::gone, ElementsAreArray(expectedGone));
        EXPECT_FALSE(firstNoted);
        EXPECT_EQ(moved.parent(), &newParent);
        EXPECT_THAT(held(moved), ElementsAreArray(expected(count)));
        EXPECT_EQ(world().find("NewParent/Moved"), &moved);
        takeEvents();
        tw.frame();
        std::vector<std::string> updates;
        for (int i = 0; i < count; ++i)
            if (i % 3 != 2) updates.push_back("update:r" + std::to_string(i));
        EXPECT_THAT(only({"update"}), ElementsAreArray(updates));
        world().destroy(mover.object());
        world().destroy(newParent);
        tw.frame();
    }
}

}  // namespace
