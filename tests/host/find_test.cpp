// Finding objects by tag, name and path sees active objects only, in creation order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/world_internals.h"
#include "recorder.h"

using ::testing::ElementsAre;

namespace {

class Finding : public hosttest::EngineTest {
protected:
    std::vector<std::string> namesTagged(const char* tag) {
        std::vector<std::string> out;
        for (host::Object* o : world().findAllWithTag(tag)) out.push_back(o->name());
        return out;
    }
};

TEST_F(Finding, ByTagReturnsActiveObjectsOnlyInCreationOrder) {
    tw.loadSceneFile("scenes/tags.json");
    EXPECT_THAT(namesTagged("customer"), ElementsAre("First", "Second", "Third"));
    EXPECT_EQ(world().findWithTag("customer")->name(), "First");
    EXPECT_EQ(world().findWithTag("nobody"), nullptr);

    for (host::Object* o : world().allObjects())
        if (o->name() == "Group") o->setActive(true);
    world().instantiate(tw.object("First"));  // a clone comes last
    tw.object("First").setActive(false);
    EXPECT_THAT(namesTagged("customer"), ElementsAre("InHiddenGroup", "Second", "Third", "First(Clone)"));
}

// A changed tag moves the object to its new tag in its creation place, and out of the old one.
TEST_F(Finding, ARetaggedObjectIsFoundUnderItsNewTagInCreationOrder) {
    tw.loadSceneFile("scenes/tags.json");
    tw.object("Third").setTag("waiter");
    tw.object("First").setTag("waiter");
    EXPECT_THAT(namesTagged("customer"), ElementsAre("Second"));
    EXPECT_THAT(namesTagged("waiter"), ElementsAre("First", "Third"));
    tw.object("First").setTag("customer");
    EXPECT_THAT(namesTagged("customer"), ElementsAre("First", "Second"));
    auto& made = world().createObject("Made");
    made.setTag("ghost");
    EXPECT_EQ(world().findWithTag("ghost"), &made);
    host::WorldInternals::discard(world(), made);  // gone from the scene at once: nothing to find
    EXPECT_EQ(world().findWithTag("ghost"), nullptr);
}

TEST_F(Finding, DestroyedObjectIsFoundUntilItIsRemoved) {
    tw.loadSceneFile("scenes/tags.json");
    world().destroy(tw.object("Second"));
    EXPECT_THAT(namesTagged("customer"), ElementsAre("First", "Second", "Third"));
    tw.frame();
    EXPECT_THAT(namesTagged("customer"), ElementsAre("First", "Third"));
}

TEST_F(Finding, ByPathWalksFromTheTopLevel) {
    tw.loadSceneFile("scenes/level.json");
    EXPECT_NE(world().find("HUD/Money"), nullptr);
    EXPECT_EQ(world().find("Money"), world().find("HUD/Money"));
    EXPECT_EQ(world().find("HUD/Nope"), nullptr);
    EXPECT_EQ(world().find("Helper/Arm"), nullptr);  // under an inactive parent
    EXPECT_EQ(world().find("Crate"), nullptr);       // templates are never found
}

}  // namespace
