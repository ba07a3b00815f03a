// Cloning builds the whole tree, runs its creation steps inside the call, and remaps the
// references that point inside the tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"

using hosttest::Recorder;
using ::testing::ElementsAre;

namespace {

class Cloning : public hosttest::EngineTest {
protected:
    host::Object& crateTemplate() { return tw.files().loadTemplate(world(), "templates/crate.json"); }
};

TEST_F(Cloning, CloneIsCreatedWhenTheCloningCallReturns) {
    host::Object& clone = world().instantiate(crateTemplate(), {3, 4, 0}, host::Quat::euler(0, 0, 90));

    // Every creation step of the tree has run by the caller's next statement.
    EXPECT_THAT(takeEvents(), ElementsAre("create:Crate(Clone)", "enable:Crate(Clone)", "create:Lid", "enable:Lid"));
    EXPECT_EQ(clone.name(), "Crate(Clone)");
    EXPECT_EQ(clone.tag(), "crate");
    EXPECT_EQ(clone.position(), (host::Vec3{3, 4, 0}));
    // The child keeps its local offset, so it turns with the clone's rotation.
    host::Vec3 lid = clone.findChild("Lid")->position();
    EXPECT_NEAR(lid.x, 2, 1e-5);
    EXPECT_NEAR(lid.y, 4, 1e-5);
    EXPECT_EQ(world().find("Crate(Clone)/Lid"), clone.findChild("Lid"));
}

TEST_F(Cloning, ReferencesInsideTheTemplatePointAtTheClone) {
    host::Object& clone = world().instantiate(crateTemplate());
    auto& root = clone.require<Recorder>();
    auto& lid = clone.findChild("Lid")->require<Recorder>();
    EXPECT_EQ(root.target.getOrNull(), &lid.object());
    EXPECT_EQ(root.peer.getOrNull(), &lid);
    EXPECT_EQ(root.prefab.getOrNull(), &clone);  // "." was the template's root
    EXPECT_EQ(lid.target.getOrNull(), &clone);
    EXPECT_EQ(lid.peer.getOrNull(), &root);
    // and the creation step already saw them remapped
    EXPECT_EQ(root.targetAtCreate, "Lid");
}

TEST_F(Cloning, ReferencesInsideASceneTreeAreRemappedAndThoseOutsideAreKept) {
    tw.loadSceneFile("scenes/tray.json");
    host::Object& tray = tw.object("Tray");
    host::Object& counter = tw.object("Counter");

    host::Object& clone = world().instantiate(tray, {5, 0, 0}, {});
    host::Object& cup = *clone.findChild("Cup");
    auto& r = clone.require<Recorder>();
    EXPECT_EQ(r.target.getOrNull(), &cup);
    // A component further down the tree than the one referring to it.
    EXPECT_EQ(r.peer.getOrNull(), &cup.require<Recorder>());
    EXPECT_EQ(r.prefab.getOrNull(), &counter);
    EXPECT_THAT(r.targets, ElementsAre(clone.ref(), counter.ref(), cup.ref()));
    EXPECT_EQ(cup.require<Recorder>().peer.getOrNull(), &r);
    EXPECT_EQ(cup.require<Recorder>().target.getOrNull(), &counter);
    // The original is untouched.
    EXPECT_EQ(tray.require<Recorder>().target.getOrNull(), tray.findChild("Cup"));
}

TEST_F(Cloning, ValuesSetRightAfterCloningAreSeenByTheStartStep) {
    host::Object& clone = world().instantiate(crateTemplate());
    clone.require<Recorder>().count = 7;
    tw.frame();
    EXPECT_EQ(clone.require<Recorder>().countAtStart, 7);
}

TEST_F(Cloning, InactiveTemplateIsCreatedOnFirstActivation) {
    host::Object& clone = world().instantiate(tw.files().loadTemplate(world(), "templates/sleeper.json"));
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(world().find("Sleeper(Clone)"), nullptr);
    clone.setActive(true);
    EXPECT_THAT(takeEvents(), ElementsAre("create:Sleeper(Clone)", "enable:Sleeper(Clone)"));
}

}  // namespace
