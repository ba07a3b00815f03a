// Finding objects by tag, name and path sees active objects only, in creation order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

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

// A caller that asks the same every frame keeps the answers while searchVersion() stays: so every
// change that can alter what a search by tag (or for the main camera) finds must change it.
TEST_F(Finding, EveryChangeThatMayAlterASearchChangesTheSearchVersion) {
    tw.loadSceneFile("scenes/tags.json");
    auto named = [&](const std::string& name) -> host::Object& {  // switched on or not
        for (host::Object* o : world().allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object '" + name + "'");
    };
    host::Object* clone = nullptr;
    host::Object* camera = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"an object made", [&] { world().createObject("Made"); }},
        {"a clone made", [&] { clone = &world().instantiate(tw.object("First")); }},
        {"a tag given", [&] { tw.object("Other").setTag("customer"); }},
        {"a tag taken", [&] { tw.object("Second").setTag("waiter"); }},
        {"an object switched off", [&] { tw.object("First").setActive(false); }},
        {"a group switched on", [&] { named("Group").setActive(true); }},
        {"an object moved under a switched-off parent", [&] { tw.object("Third").setParent(&named("Hidden")); }},
        {"a clone destroyed, at the frame's end", [&] {
             world().destroy(*clone);
             tw.frame();
         }},
        {"an object discarded at once", [&] { host::WorldInternals::discard(world(), tw.object("Made")); }},
        {"a camera's object made", [&] {
             camera = &world().createObject("Eye");
             camera->setTag("MainCamera");
         }},
        {"its camera added", [&] { camera->add<host::Camera>(); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = world().searchVersion();
        change();
        EXPECT_NE(world().searchVersion(), before) << what;
    }
    EXPECT_THAT(namesTagged("customer"), ElementsAre("InHiddenGroup", "Other"));
    EXPECT_EQ(world().mainCamera(), camera);
}

}  // namespace
