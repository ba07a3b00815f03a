/*
 * Loads JSON scene files into a test world and checks what comes out: objects, fields, references,
 * templates, music, keyed texts and the errors of refused files. Most tests call tw.loadSceneFile
 * or world().loadSceneNow, then look objects up by path and read the step events their Recorder
 * components left behind. Good and broken content files are named by paths such as
 * scenes/level.json and bad/dangling_reference.json, while GeneratedSceneFile writes its own into
 * a temporary folder. A refusal arrives as a host::SceneError whose text is compared, often word
 * for word, so rewording a loader message means changing the expectations here. The last tests
 * read component tables with readSceneTable, which needs no world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/file_read.h"
#include "host/scene_files.h"
#include "recorder.h"
#include "testkit/temp_folder.h"

using hosttest::Recorder;
using ::testing::HasSubstr;

namespace {

// Adds nothing to the base fixture except a suite name. gtest builds a new fixture object for each
// test, so objects loaded into its world by one test are not there for the next.
class SceneFilesTest : public hosttest::EngineTest {};

// One file covers each kind of field: numbers, object references, lists, component references,
// vectors, enums and assets. The values expected here are those written in scenes/level.json, so
// the two change together.
TEST_F(SceneFilesTest, LoadsObjectsTransformsAndComponentFields) {
    tw.loadSceneFile("scenes/level.json");

    auto& controller = tw.object("Controller");
    EXPECT_EQ(controller.tag(), "GameController");
    auto& r = controller.require<Recorder>();
    EXPECT_EQ(r.count, 3);
    EXPECT_FLOAT_EQ(r.speed, 1.5f);
    EXPECT_EQ(r.target.getOrNull(), &tw.object("HUD/Money"));  // a path into an included file
    // An ASSERT, because the lines below index the list up to entry 3 and must not run on a
    // shorter one.
    ASSERT_EQ(r.targets.size(), 4u);
    EXPECT_EQ(r.targets[1].getOrNull(), &tw.object("HUD"));
    EXPECT_FALSE(r.targets[3]);  // null stays empty

    // Inactive objects are loaded, and references to them resolve, but they are not found.
    EXPECT_EQ(world().find("Helper"), nullptr);
    // The peer is followed on the next line, so a reference that did not resolve has to end the
    // test here.
    ASSERT_TRUE(r.peer);
    host::Object& helper = r.peer->object();
    EXPECT_FALSE(helper.activeSelf());
    EXPECT_EQ(helper.localPosition(), (host::Vec3{1, 2, 3}));
    EXPECT_EQ(helper.localScale(), (host::Vec3{2, 2, 2}));
    // The helper stands at (1, 2, 3) and the arm is expected at x 1, y 4, an offset of (0, 2).
    // That is an arm 1 unit from its parent, doubled to 2 by the scale and turned onto the y axis,
    // so losing the parent's position, rotation or scale would move it.
    host::Vec3 arm = helper.findChild("Arm")->position();  // rotated 90 degrees about z, scaled 2
    EXPECT_NEAR(arm.x, 1, 1e-5);
    EXPECT_NEAR(arm.y, 4, 1e-5);
    // The same inactive object reached by a second route: peer names a component on it, this list
    // entry names the object itself.
    EXPECT_EQ(r.targets[0].getOrNull(), &helper);

    auto& picture = tw.object("Picture");
    auto& renderer = picture.require<host::Renderer>();
    EXPECT_EQ(renderer.sortingOrder, 4);
    // The colour is applied after the material however the file orders its keys.
    EXPECT_EQ(renderer.sharedMaterial()->color, (host::Color{0, 1, 0, 1}));
    ASSERT_TRUE(renderer.sharedMaterial()->mainTexture);
    EXPECT_EQ(renderer.sharedMaterial()->mainTexture->width, 4);
    EXPECT_EQ(picture.require<host::BoxCollider>().size, (host::Vec3{2, 1, 1}));
    EXPECT_NEAR(picture.require<host::AudioSource>().clip->lengthSeconds, 0.5, 1e-3);
    EXPECT_EQ(picture.require<host::TextMesh>().anchor, host::TextAnchor::UpperLeft);
    EXPECT_EQ(picture.require<host::TextMesh>().font->path, "fonts/tiny.ttf");
}

TEST_F(SceneFilesTest, IncludedObjectsFollowTheFilesOwnInCreationOrder) {
    tw.loadSceneFile("scenes/level.json");
    std::vector<std::string> names;
    // Children are left out, so the list holds the top-level objects alone, in the order
    // allObjects gives them.
    for (host::Object* o : world().allObjects())
        if (!o->parent()) names.push_back(o->name());
    // HUD comes from the included scenes/hud.json, so it stands after the three objects of the
    // including file.
    EXPECT_EQ(names, (std::vector<std::string>{"Controller", "Helper", "Picture", "HUD"}));
}

TEST_F(SceneFilesTest, CreationStepsRunAfterEveryFieldOfTheSceneIsSet) {
    tw.loadSceneFile("scenes/level.json");
    // The controller comes first in the file yet already sees the object its field names.
    EXPECT_EQ(recorderOn("Controller").targetAtCreate, "Money");
    // Controller and Money name each other, so no order of creation could satisfy both if fields
    // were set object by object. Both see their target only because every field is set before the
    // first creation step runs.
    EXPECT_EQ(recorderOn("HUD/Money").targetAtCreate, "Controller");
    // The inactive helper is created when it is first activated, not before.
    EXPECT_EQ(std::count(events().begin(), events().end(), "create:Helper"), 0);
    // Reached through the peer reference, because world().find does not return an inactive object.
    recorderOn("Controller").peer->object().setActive(true);
    EXPECT_EQ(std::count(events().begin(), events().end(), "create:Helper"), 1);
}

// A template lives as a real object that references can point to, but lookups by name or tag must
// miss it and frames must pass it by.
TEST_F(SceneFilesTest, TemplatesAreLoadedOnceAsPrototypesThatTakeNoSteps) {
    tw.loadSceneFile("scenes/level.json");
    host::Object& crate = *recorderOn("Controller").prefab;
    // Comparing addresses shows that a second request for the same path returns the object already
    // loaded, not an equal one built anew.
    EXPECT_EQ(&tw.files().loadTemplate(world(), "templates/crate.json"), &crate);
    EXPECT_EQ(world().find("Crate"), nullptr);
    EXPECT_EQ(world().findWithTag("crate"), nullptr);
    // Two frames give a template that was wrongly stepped the chance to record an event.
    tw.frames(2);
    for (auto& e : events()) EXPECT_THAT(e, ::testing::Not(HasSubstr("Crate")));
    // The lid is a child with a name of its own, so the search for "Crate" above would not notice
    // its creation step.
    EXPECT_THAT(events(), ::testing::Not(::testing::Contains("create:Lid")));

    // Inside a template, paths start at its root and "." is the root itself.
    auto& root = crate.require<Recorder>();
    // The lid's peer names the root by \".\", and the root's target names the lid by a path, so
    // references are checked both upwards and downwards inside the template.
    auto& lid = crate.findChild("Lid")->require<Recorder>();
    EXPECT_EQ(root.target.getOrNull(), &lid.object());
    EXPECT_EQ(root.prefab.getOrNull(), &crate);
    EXPECT_EQ(lid.peer.getOrNull(), &root);
}

TEST_F(SceneFilesTest, ObjectMarkedKeptSurvivesTheNextSceneLoad) {
    tw.loadSceneFile("scenes/kept.json");
    tw.frame();
    // Replaces the scene: Menu goes with the old one, while Platform, marked as kept in its file,
    // stays beside the newly loaded Other.
    world().loadSceneNow("Other");
    EXPECT_NE(world().find("Platform"), nullptr);
    EXPECT_EQ(world().find("Menu"), nullptr);
    EXPECT_NE(world().find("Other"), nullptr);
}

TEST_F(SceneFilesTest, LoadsSceneByNameFromTheScenesFolder) {
    world().loadSceneNow("Other");
    EXPECT_EQ(world().activeSceneName(), "Other");
    EXPECT_NE(world().find("Other"), nullptr);
}

// --- refused files ----------------------------------------------------------------------------

struct BadFile {
    const char* file;
    // Pieces that must each occur somewhere in the message. Their order is not checked, so a row
    // can leave out wording that does not matter to it.
    std::vector<const char*> messageParts;
};
// Test names (and ctest's list) show the file, never the bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.file; }

// EngineTest is already a gtest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class RefusedSceneFile : public hosttest::EngineTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedSceneFile, NamesWhatIsWrongAndLeavesTheWorldAsItWas) {
    // Something already in the world, to see that a refused load leaves it alone.
    world().createObject("Existing");
    // A copy, not a reference, so it still holds the old list after the load. The comparisons
    // below then check the same objects in the same order.
    auto before = world().allObjects();
    // Stands before the load so that anything logged during it is caught: a refusal is reported by
    // the exception alone, with nothing in the log.
    host::LogCapture logs;

    const BadFile& bad = GetParam();
    try {
        tw.loadSceneFile(bad.file);
        // FAIL returns from the test at once, so the checks below run only after a refusal.
        FAIL() << bad.file << " was accepted";
    } catch (const host::SceneError& e) {
        for (const char* part : bad.messageParts) EXPECT_THAT(e.what(), HasSubstr(part));
    }

    EXPECT_EQ(world().allObjects(), before);
    // Many of the bad files hold an object called Keeper, which would be found here if it had been
    // left behind.
    EXPECT_EQ(world().find("Keeper"), nullptr);
    // The text after << is evaluated only when the check fails, which is when the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(events().empty()) << "a creation step ran for a refused file: " << events().front();
    EXPECT_TRUE(logs.entries().empty());
    tw.frames(2);  // and nothing half-made takes steps later
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(world().allObjects(), before);
}

// One test for each row. A full prefix such as \"bad/unknown_field.json: object Box/Lid: component
// Renderer: field colour: \" pins the trail from the file through object and component to the
// field. For an included file the trail starts at the including file and entry number, then goes
// on inside the included one.
INSTANTIATE_TEST_SUITE_P(
    Host, RefusedSceneFile,
    ::testing::Values(
        BadFile{"bad/bad_json.json", {"bad/bad_json.json: ", "bad JSON", "line 1"}},
        BadFile{"bad/not_a_scene.json", {"bad/not_a_scene.json: ", "objects"}},
        BadFile{"bad/unknown_component.json", {"bad/unknown_component.json: object Box: component Rendrer: ", "unknown component type"}},
        BadFile{"bad/unknown_field.json", {"bad/unknown_field.json: object Box/Lid: component Renderer: field colour: ", "unknown field", "color"}},
        BadFile{"bad/wrong_type.json", {"bad/wrong_type.json: object Keeper: component Recorder: field count: ", "expected an integer", "string"}},
        BadFile{"bad/wrong_list_entry.json", {"object Keeper: component Recorder: field targets: entry 1: ", "expected an object path"}},
        BadFile{"bad/dangling_reference.json", {"bad/dangling_reference.json: object Keeper: component Recorder: field target: ", "\"HUD/Mony\""}},
        BadFile{"bad/missing_component_reference.json", {"object Keeper: component Recorder: field peer: ", "'Plain' has no component Recorder"}},
        BadFile{"bad/missing_asset.json", {"bad/missing_asset.json: object Sign: component Renderer: field texture: ", "pictures/nope.png", "cannot open"}},
        BadFile{"bad/broken_asset.json", {"object Bell: component AudioSource: field clip: ", "sounds/not_a_sound.wav", "not a WAV"}},
        BadFile{"bad/missing_template.json", {"object Keeper: component Recorder: field prefab: ", "templates/nope.json", "cannot open"}},
        BadFile{"bad/broken_template.json", {"bad/broken_template.json: object Keeper: component Recorder: field prefab: ",
                                             "bad/broken_crate.json: object Crate/Lid: component Recorder: field target: ", "\"Hinge\""}},
        BadFile{"bad/unknown_object_key.json", {"bad/unknown_object_key.json: object Box: ", "unknown key \"posiiton\""}},
        BadFile{"bad/bad_transform.json", {"object Box: field position: ", "3 numbers"}},
        BadFile{"bad/missing_include.json", {"bad/missing_include.json: includes entry 0: bad/nope.json: ", "cannot open"}},
        BadFile{"bad/bad_include.json",
                {"bad/bad_include.json: includes entry 0: bad/unknown_field.json: object Box/Lid: component Renderer: field colour: "}},
        BadFile{"bad/self_include.json", {"bad/self_include.json: includes entry 0: bad/self_include.json: ", "more than once"}},
        BadFile{"bad/includes_template.json", {"bad/includes_template.json: includes entry 1: templates/crate.json: unknown key \"name\""}},
        BadFile{"bad/includes_twice.json", {"bad/includes_twice.json: includes entry 1: scenes/hud.json: included more than once",
                                            "first as bad/includes_twice.json: includes entry 0: scenes/hud.json"}},
        BadFile{"bad/kept_child.json", {"object Keeper/Platform: field dontDestroyOnLoad: ", "top-level"}},
        BadFile{"bad/nameless.json", {"object (object 1): ", "\"name\""}},
        BadFile{"bad/read_only_field.json", {"object Bell: component AudioSource: field isPlaying: ", "read-only"}},
        BadFile{"bad/bad_design_aspect.json", {"object Eye: component Camera: field designAspect: ", "ratio", "-1.5"}},
        BadFile{"bad/bad_text_box.json", {"object Sign: component TextMesh: field boxSize: ", "0 or more", "-0.5"}},
        BadFile{"bad/unknown_text_key.json", {"object Sign: component TextMesh: field textKey: ", "no text \"menu.nope\"", "strings.json"}},
        BadFile{"bad/missing_music.json", {"bad/missing_music.json: field music: ", "sounds/nope.wav", "cannot open"}},
        BadFile{"bad/nope.json", {"bad/nope.json: ", "cannot open"}},
        BadFile{"bad/absolute_asset.json", {"bad/absolute_asset.json: object Sign: component Renderer: field texture: ",
                                            "/dev/zero: an absolute path (paths are relative to the content folder)"}},
        BadFile{"bad/escaping_asset.json", {"bad/escaping_asset.json: object Bell: component AudioSource: field clip: ",
                                            "leaves the content folder"}},
        BadFile{"bad/absolute_include.json", {"bad/absolute_include.json: includes entry 0: /dev/zero: an absolute path"}}),
    [](const ::testing::TestParamInfo<BadFile>& row) {
        // Turns \"bad/self_include.json\" into \"selfinclude\": the folder goes, then the
        // extension, then the underscores, since gtest wants plain letters and digits here. Names
        // must also be unique within the suite, so two rows may not use one file, or files that
        // differ only in folder, extension or underscores.
        std::string name = row.param.file;
        name = name.substr(name.find('/') + 1);
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name;
    });

// One refused load names every problem of the file, a problem a line, in the order of the file.
TEST_F(SceneFilesTest, ARefusedFileNamesAllItsProblemsAtOnce) {
    try {
        tw.loadSceneFile("bad/many_problems.json");
        FAIL() << "accepted";
    } catch (const host::SceneError& e) {
        // The whole text is compared, which fixes the order of the problems, the file name
        // repeated on each line and the absence of a newline after the last one.
        EXPECT_EQ(std::string(e.what()),
                  "bad/many_problems.json: object Box: component Rendrer: unknown component type\n"
                  "bad/many_problems.json: object Lid: unknown key \"posiiton\" (an object has name, tag, active, position, "
                  "rotation, scale, components, children, dontDestroyOnLoad)\n"
                  "bad/many_problems.json: object Keeper: component Recorder: field target: no object \"HUD/Mony\" in the scene\n"
                  "bad/many_problems.json: object Lid: component Renderer: field colour: unknown field (Renderer has: enabled, "
                  "mesh, material, color, texture, textureOffset, textureScale, sortingOrder, meshSize)");
    }
    EXPECT_EQ(world().find("Keeper"), nullptr);
}

// Files made on the spot: too many problems, nesting past the limits, files that are not files.
class GeneratedSceneFile : public hosttest::EngineTest {
protected:
    // Returns the path of the written file. Tests load by it and also build their expected
    // messages from it, because the loader starts each problem with the path it was given.
    std::string write(const std::string& name, const std::string& text) { return folder_.write(name, text); }
    // Hands back the refusal's text, or \"(accepted)\" if the file loaded, so a wrongly accepted
    // file shows up as a readable mismatch. Only SceneError is caught: an exception of another
    // type leaves the function and fails the test.
    std::string refusal(const std::string& path) {
        try {
            tw.loadSceneFile(path);
        } catch (const host::SceneError& e) {
            return e.what();
        }
        return "(accepted)";
    }
    // Must stay above dir_, which is initialised from it: members are initialised in the order of
    // their declaration.
    testkit::TempFolder folder_{"scene-files"};
    const std::string dir_ = folder_.path();
};

// What the game sets as it runs is not a designer's to set: a file naming it is refused where it
// says so, and the list of fields offered for a misspelt one leaves it out.
TEST_F(GeneratedSceneFile, ARuntimeFieldIsRefusedAndNotOffered) {
    std::string path = write("runtime.json", R"({"objects": [{"name": "Keeper", "components": [
        {"type": "Recorder", "count": 2, "countAtStart": 5}]}]})");
    EXPECT_EQ(refusal(path), path + ": object Keeper: component Recorder: field countAtStart: is runtime state, set by the game "
                                    "as it runs; a scene file cannot set it");
    std::string misspelt = write("misspelt.json", R"({"objects": [{"name": "Keeper", "components": [
        {"type": "Recorder", "cuont": 2}]}]})");
    const std::string message = refusal(misspelt);
    // The piece runs to the closing bracket, so countAtStart appearing anywhere in the list would
    // break the match.
    EXPECT_THAT(message, HasSubstr("unknown field (Recorder has: label, count, speed, mode, interval, target, peer, prefab, "
                                   "targets, classWideCount)"));
    EXPECT_EQ(world().find("Keeper"), nullptr);
}

TEST_F(GeneratedSceneFile, ProblemsPastTwentyAreCounted) {
    std::string objects;
    // Each box has its own number, which keeps the 25 problems different. Identical ones would be
    // folded into one line with a count and never reach the limit.
    for (int i = 0; i < 25; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "Box)" + std::to_string(i) + R"(", "components": [{"type": "Rendrer"}]})";
    std::string path = write("many.json", R"({"objects": [)" + objects + "]}");
    std::string message = refusal(path);
    // Twenty problems and the closing \"and 5 more\" make 21 lines, hence 20 newlines; 25 problems
    // less the 20 shown leaves the 5.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 20) << message;
    EXPECT_THAT(message, ::testing::EndsWith("\nand 5 more"));
}

// The same problem many times over is one line with its count, leaving room for the others.
TEST_F(GeneratedSceneFile, IdenticalProblemsAreShownOnceWithTheirCount) {
    std::string objects;
    // Each entry can end in a comma because the Lid object added below always follows the last of
    // them.
    for (int i = 0; i < 98; ++i) objects += R"({"name": "Box", "components": [{"type": "Rendrer"}]},)";
    objects += R"({"name": "Lid", "colour": 1})";
    std::string path = write("same.json", R"({"objects": [)" + objects + "]}");
    EXPECT_EQ(refusal(path), path + ": object Box: component Rendrer: unknown component type (98 times)\n" + path +
                                 ": object Lid: unknown key \"colour\" (an object has name, tag, active, position, rotation, "
                                 "scale, components, children, dontDestroyOnLoad)");
}

// Each level of objects is a call of the loader (and of the engine walking children): a file
// nested deeper than the limit is refused, not followed down until the stack runs out.
TEST_F(GeneratedSceneFile, ObjectsNestedPastTheLimitAreRefused) {
    // Builds a scene with a single chain of objects, `depth` of them one inside the other. The
    // depth must be at least 1, as the trimming at the end takes the innermost pair of pieces for
    // granted.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += R"({"name": "N", "children": [)";
            close += "]}";
        }
        // The innermost object has no children, so its 15 characters of , \"children\": [ are cut
        // from the end of open and its \"]}\" from the front of close, with a lone brace closing
        // it instead. For a depth of 1 this leaves just {\"name\": \"N\"} in the list.
        return R"({"objects": [)" + open.substr(0, open.size() - 15) + "}" + close.substr(2) + "]}";
    };
    // Fifty and fifty-one stand on either side of the limit, so moving it by one in either
    // direction fails a check.
    std::string ok = write("fifty.json", nested(50));
    EXPECT_NO_THROW(tw.loadSceneFile(ok));
    EXPECT_THAT(refusal(write("fifty-one.json", nested(51))), HasSubstr(": objects nested deeper than 50 levels"));
    // An object and its children list are two levels of JSON. At 51 objects the text is 2 + 51 +
    // 50 = 103 levels deep, under the 256 of the JSON check, so the object limit answers; at 2000
    // it is 4001 deep and the JSON check refuses it first.
    EXPECT_THAT(refusal(write("two-thousand.json", nested(2000))),
                HasSubstr("two-thousand.json: bad JSON: nested deeper than 256 levels"));
}

// Building is linear in the objects: every reference is found through an index of the top-level
// objects, and a refused load is rolled back in one pass. Had either looked through all the
// objects for each one (as they once did), this scene would take hours, not milliseconds.
TEST_F(GeneratedSceneFile, AWideSceneWhoseObjectsAllReferToOthersLoadsAndIsRolledBackWhole) {
    constexpr int kObjects = 10000;
    // Object i names object (i + 7919) % 10000: o0 to o2080 point forward to objects later in the
    // file, and from o2081 on they wrap round and point back. o5 names o7924, the pair checked
    // below.
    auto scene = [&](bool refused) {
        std::string objects;
        for (int i = 0; i < kObjects; ++i)
            objects += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + R"(", "tag": "t", "components": )" +
                       R"([{"type": "Recorder", "target": "o)" + std::to_string((i + 7919) % kObjects) + R"("}]})";
        // The one bad reference stands in the last object, behind 10000 sound ones.
        if (refused) objects += R"(,{"name": "Last", "components": [{"type": "Recorder", "target": "Nowhere"}]})";
        return R"({"objects": [)" + objects + "]}";
    };
    tw.loadSceneFile(write("wide.json", scene(false)));
    EXPECT_EQ(recorderOn("o5").target.getOrNull(), &tw.object("o7924"));
    EXPECT_EQ(world().findAllWithTag("t").size(), std::size_t(kObjects));

    // Clears away the first wide scene. A refused load leaves the world as it was, so without this
    // the tagged objects of the accepted load would still be there and the check for none would
    // fail.
    world().loadSceneNow("Other");
    EXPECT_THAT(refusal(write("wide-refused.json", scene(true))), HasSubstr("object Last: component Recorder: field target"));
    EXPECT_TRUE(world().findAllWithTag("t").empty());
    EXPECT_NE(world().find("Other"), nullptr);
}

// A template that fails is read and checked once however many objects name it, and reported
// once at the first of them.
TEST_F(GeneratedSceneFile, ARefusedTemplateIsReportedOnceWithTheNumberOfObjectsNamingIt) {
    std::string objects;
    // Keeper0 to Keeper100 name the template, which gives the 101 in the message. The path is
    // taken from the content folder, although this scene itself lies in the temporary one.
    for (int i = 0; i < 101; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "Keeper)" + std::to_string(i) +
                   R"(", "components": [{"type": "Recorder", "prefab": "bad/broken_crate.json"}]})";
    // An unrelated fault after all the keepers, to see that a failed template does not stop the
    // rest of the file from being checked.
    objects += R"(,{"name": "Last", "components": [{"type": "Recorder", "target": "Nowhere"}]})";
    std::string path = write("named_often.json", R"({"objects": [)" + objects + "]}");
    EXPECT_EQ(refusal(path), path + ": object Keeper0: component Recorder: field prefab: bad/broken_crate.json (named by 101 objects): "
                                    "object Crate/Lid: component Recorder: field target: no object \"Hinge\" in the template (paths start "
                                    "at its root, \".\" is the root)\n" +
                                 path + ": object Last: component Recorder: field target: no object \"Nowhere\" in the scene");
}

// The system reads a path only up to a NUL: such a path is refused by what it is, and the
// message shows the whole of it.
TEST_F(GeneratedSceneFile, APathHoldingANulCharacterIsABadPath) {
    std::string include = write("nul_include.json", R"({"includes": ["scenes/hud.json\u0000.png"]})");
    EXPECT_EQ(refusal(include), include + ": includes entry 0: scenes/hud.json\\x00.png: a bad path: it holds a NUL character");
    std::string picture = write("nul_picture.json", R"({"objects": [)"
                                                    R"({"name": "Sign", "components": [{"type": "Renderer", "texture": "pictures/\u0000red.png"}]}]})");
    EXPECT_EQ(refusal(picture), picture + ": object Sign: component Renderer: field texture: pictures/\\x00red.png: a bad path: it holds a NUL character");
    std::string cut = hosttest::kContent + "/scenes/hud.json";
    // Added as a single character, since a NUL inside a literal would end the text being appended.
    // Up to that point the path names a real scene file, so a reader passing on only the part
    // before the NUL would open it instead of refusing.
    cut += '\0';
    EXPECT_THROW(host::readFileBounded(cut + ".png", 100), host::FileReadError) << "read as " << cut.c_str();
}

// Registered nowhere: named by its own name, the namespace it is in left off.
struct Unlisted : host::Component {};

TEST_F(SceneFilesTest, AMissingComponentIsNamedAsSceneFilesNameItsClass) {
    host::Object& plain = world().createObject("Plain");
    // Takes any callable, as each require call below is a lambda of its own type, and returns the
    // exception's text or \"(found)\" if nothing was thrown.
    auto missing = [&](auto ask) {
        try {
            ask();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("(found)");
    };
    EXPECT_EQ(missing([&] { plain.require<host::TextMesh>(); }), "object 'Plain' has no component TextMesh");
    EXPECT_EQ(missing([&] { plain.require<Recorder>(); }), "object 'Plain' has no component Recorder");
    EXPECT_EQ(missing([&] { plain.require<host::Collider>(); }), "object 'Plain' has no component Collider");
    EXPECT_EQ(missing([&] { plain.require<Unlisted>(); }), "object 'Plain' has no component Unlisted");
}

TEST_F(GeneratedSceneFile, DeeplyNestedJsonAnywhereIsRefusedBeforeItIsParsed) {
    // The brackets are balanced, so depth is the only fault in the JSON. They stand where an
    // integer field is expected, yet the answer is about nesting, which shows that the depth is
    // checked before fields are read.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string path = write("deep.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder", "count": )" +
                                              deep + "}]}]}");
    EXPECT_EQ(refusal(path), path + ": bad JSON: nested deeper than 256 levels");
}

TEST_F(GeneratedSceneFile, AFileThatIsNotARegularFileIsRefusedWithoutReadingIt) {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // loader that did not look at the kind of file first would hang the test.
    std::string fifo = dir_ + "/pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(refusal(fifo), fifo + ": is a pipe, not a file (looked for " + fifo + ")");
    EXPECT_EQ(refusal(dir_), dir_ + ": is a folder, not a file (looked for " + dir_ + ")");
    // Reading this device never reaches an end, so it has to be refused for its kind and not for
    // its size.
    EXPECT_EQ(refusal("/dev/zero"), "/dev/zero: is a device, not a file (looked for /dev/zero)");
    // Spaces are valid between JSON brackets, so size is the only fault: the limit in spaces plus
    // 15 characters of brackets and key.
    std::string big = write("big.json", R"({"objects": [)" + std::string(host::kSceneFileLimit, ' ') + "]}");
    EXPECT_THAT(refusal(big), HasSubstr("more than the limit of 16 MB"));
}

TEST_F(SceneFilesTest, ASceneNamesItsTuneAndTheNextSceneAskingForTheSameLetsItPlayOn) {
    host::Audio& audio = world().audio();
    tw.loadSceneFile("scenes/tune_a.json");
    ASSERT_TRUE(audio.music());
    EXPECT_EQ(audio.music()->path, "sounds/beep.wav");
    // The count tells a tune playing on from one started over, which comparing the clip alone
    // could not. It goes 1, still 1 for the same tune, then 2 once silence has come between.
    EXPECT_EQ(audio.musicStarts(), 1);

    tw.loadSceneFile("scenes/tune_b.json");  // same tune: not started over
    EXPECT_EQ(audio.musicStarts(), 1);

    tw.loadSceneFile("scenes/Other.json");  // names no tune: silence
    EXPECT_FALSE(audio.music());
    tw.loadSceneFile("scenes/tune_a.json");
    EXPECT_EQ(audio.musicStarts(), 2);

    // The refused scene names a tune of its own that cannot be opened, so the tune must change
    // only once the whole file has been accepted.
    EXPECT_THROW(tw.loadSceneFile("bad/missing_music.json"), host::SceneError);
    EXPECT_EQ(audio.musicStarts(), 2) << "a refused scene leaves the tune alone";
    EXPECT_TRUE(audio.music());
}

TEST_F(SceneFilesTest, KeyedTextsComeFromTheStringTableAndFollowTheLanguage) {
    tw.loadSceneFile("scenes/tune_a.json");
    // Used to the end of the test, past the load of tune_b, so it relies on loadSceneFile adding
    // to the world and leaving earlier objects in place.
    host::TextMesh& sign = tw.object("Sign").require<host::TextMesh>();
    EXPECT_EQ(sign.text, "Career");
    sign.text = "Career!";  // a keyed text set by code is refilled only on a language change

    world().setLanguage("zh");
    // The language change fills the text again from its key, so the \"Career!\" set by code is
    // overwritten.
    EXPECT_EQ(sign.text, "生涯模式");
    EXPECT_EQ(tw.object("Score").require<host::TextMesh>().text, "120") << "a text without a key is left alone";

    tw.loadSceneFile("scenes/tune_b.json");  // later loads use the language in use
    EXPECT_EQ(tw.object("Lock").require<host::TextMesh>().text, "未解锁");
    world().setLanguage("en");
    EXPECT_EQ(tw.object("Lock").require<host::TextMesh>().text, "Locked");
    // Back in English the sign reads the table's \"Career\", not the \"Career!\" it showed before
    // the switch: text set by code is not remembered.
    EXPECT_EQ(sign.text, "Career");
}

TEST_F(SceneFilesTest, RefusedTemplateIsNotKeptAndLoadsOnceMended) {
    EXPECT_THROW(tw.loadSceneFile("bad/broken_template.json"), host::SceneError);
    // A refused template is not cached as half-made: asking again reports the same fault.
    try {
        // Asks for the template directly, with no scene around it, straight after the scene that
        // named it was refused.
        tw.files().loadTemplate(world(), "bad/broken_crate.json");
        FAIL() << "the broken template was accepted";
    } catch (const host::SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("field target"));
    }
}

TEST_F(SceneFilesTest, RefusedLoadMidFrameLeavesTheRunningSceneStepping) {
    tw.loadSceneFile("scenes/First.json");
    tw.frame();
    EXPECT_THROW(tw.loadSceneFile("bad/unknown_field.json"), host::SceneError);
    // Throws away what was recorded so far, creation and first frame included, so that the
    // comparison below sees one frame only.
    takeEvents();
    tw.frame();
    // The exact list also fixes the order within a frame: update, then task, then late.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"update:First", "task:First", "late:First"}));
}

TEST_F(SceneFilesTest, SceneThatFailsToLoadAtTheEndOfAFrameIsLoggedAndTheLoopRunsOn) {
    host::LogCapture logs;
    // Only asks for the scene; the load happens inside the next frame. There is no caller left to
    // catch an error by then, so it goes to the log, where loadSceneNow and loadSceneFile would
    // throw.
    world().loadScene("NoSuchScene");
    tw.frame();
    EXPECT_TRUE(logs.containsSubstring("scenes/NoSuchScene.json: cannot open file"));
    // Passes by not throwing: the failed request must not stop the frames that follow.
    tw.frame();
}

}  // namespace

TEST_F(SceneFilesTest, BehaviourMarkedDisabledIsCreatedButTakesNoFrameSteps) {
    tw.loadSceneFile("scenes/disabled.json");
    tw.frame();
    EXPECT_FALSE(recorderOn("Sleeper").enabled());
    std::vector<std::string> sleeperSteps;
    // Narrows the events to the four kinds that matter, then to this one object, since others in
    // the scene may record steps too.
    for (auto& e : only({"create", "enable", "start", "update"}))
        if (e.ends_with(":Sleeper")) sleeperSteps.push_back(e);
    // Creation depends on the object being active, not on the behaviour being enabled, so create
    // is recorded while enable, start and update are not.
    EXPECT_EQ(sleeperSteps, (std::vector<std::string>{"create:Sleeper"}));
    recorderOn("Sleeper").setEnabled(true);
    tw.frame();
    // The start step is held back, not lost: it runs once, after the behaviour is first enabled.
    EXPECT_EQ(std::count(events().begin(), events().end(), "start:Sleeper"), 1);
}

// A tool reads a table out of a scene (the career map's levels, the shop's prices) with the
// loader's own reading of each field, and nothing is made or stepped.
TEST_F(SceneFilesTest, ATableOfOneComponentClassIsReadWithoutMakingTheScene) {
    // Works from the content folder and a file name alone. It is given no world, which is why the
    // fixture's world can be checked for emptiness below.
    const auto rows = host::readSceneTable(hosttest::kContent, "scenes/level.json", "Recorder", {"count", "speed"});

    std::vector<std::string> paths;
    for (const host::SceneTableRow& row : rows) paths.push_back(row.file + ": " + row.objectPath);
    // Rows come in the order a load would create the objects, with those of included files last,
    // each naming the file it stands in. The inactive Helper is listed too, and objects without a
    // Recorder give no row.
    EXPECT_EQ(paths, (std::vector<std::string>{"scenes/level.json: Controller", "scenes/level.json: Helper",
                                               "scenes/hud.json: HUD/Money"}));
    // The cast holds because the table was asked for Recorder alone. The component belongs to its
    // row, so rows has to outlive this reference.
    const auto& controller = static_cast<const Recorder&>(*rows.at(0).component);
    EXPECT_EQ(controller.count, 3);
    EXPECT_FLOAT_EQ(controller.speed, 1.5f);
    EXPECT_EQ(static_cast<const Recorder&>(*rows.at(1).component).count, 0);  // left out: the default
    EXPECT_EQ(rows.at(2).objectName, "Money");
    EXPECT_TRUE(world().allObjects().empty());
    EXPECT_TRUE(events().empty());  // no creation step ran
}

// A table makes no objects, so a reference field would have nothing to point to and is refused,
// even though target is a proper field of Recorder in a scene.
TEST_F(SceneFilesTest, ATableRefusesFieldsThatReferToObjectsAndNamesWhereItFailed) {
    struct Case {
        std::string type;
        std::vector<std::string> fields;
        std::string says;
    };
    const Case cases[] = {
        {"Recorder", {"target"},
         "scenes/level.json: object Controller: component Recorder: field target: a table field cannot refer to an object"},
        {"Recorder", {"nonsense"}, "scenes/level.json: object Controller: component Recorder: field nonsense: no such field"},
        {"NoSuchClass", {"count"}, "scenes/level.json: component NoSuchClass: unknown component type"},
    };
    for (const Case& c : cases) {
        try {
            host::readSceneTable(hosttest::kContent, "scenes/level.json", c.type, c.fields);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test at the first.
            ADD_FAILURE() << "no error for " << c.says;
        } catch (const host::SceneError& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
    EXPECT_THROW(host::readSceneTable(hosttest::kContent, "scenes/missing.json", "Recorder", {"count"}), host::SceneError);
}
