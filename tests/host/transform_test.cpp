// Rotations in Euler degrees applied z, x, y; parenting that keeps the world placement.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recorder.h"

namespace {

// Checks how objects are placed: the order and sign of Euler turns, what parenting does to local
// and world values, and the world transforms an object keeps between reads. Hand-worked vectors
// are compared here within 1e-4, as they pass through rounded trigonometry. Kept transforms are
// held to exact equality instead: a Tree is built and read so that it has values to keep, one
// entry of moves() changes it, and expectSameAsWalked compares each object with a fresh walk up
// its parents.
void expectNear(host::Vec3 got, host::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-4) << "z";
}

TEST(Rotations, EulerAnglesApplyZThenXThenY) {
    // (1, 0, 0): z 90 turns it to (0, 1, 0); x 90 then to (0, 0, 1); y 90 then to (1, 0, 0).
    expectNear(host::Quat::euler(90, 90, 90).rotate({1, 0, 0}), {1, 0, 0});
    // Any other order ends elsewhere: x first leaves (1, 0, 0), z then gives (0, 1, 0), y keeps it.
    expectNear(host::Quat::euler(0, 0, 90).rotate({1, 0, 0}), {0, 1, 0});
    // Single turns pin the sign of each axis, which the combined turn cannot: with both z and x
    // reversed, (1, 0, 0) would go to (0, -1, 0), then (0, 0, 1), and still end at (1, 0, 0).
    expectNear(host::Quat::euler(90, 0, 0).rotate({0, 1, 0}), {0, 0, 1});
    expectNear(host::Quat::euler(0, 90, 0).rotate({0, 0, 1}), {1, 0, 0});
}

TEST(Rotations, EulerAnglesReadBackAsWritten) {
    for (host::Vec3 e : {host::Vec3{0, 0, 0}, host::Vec3{10, 20, 30}, host::Vec3{350, 180, 5}, host::Vec3{0, 0, 270},
                         host::Vec3{45, 300, 120}}) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        host::Vec3 back = host::Quat::euler(e).toEuler();
        // Read-back angles may differ as numbers but must turn vectors the same way.
        for (host::Vec3 v : {host::Vec3{1, 0, 0}, host::Vec3{0, 1, 0}, host::Vec3{0, 0, 1}})
            expectNear(host::Quat::euler(back).rotate(v), host::Quat::euler(e).rotate(v));
        // Angles read back lie in 0 to 360 with 360 itself left out, so a full turn has to read as
        // 0.
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
    }
    // Here the numbers themselves must return. Comparing turned vectors alone would also accept
    // (170, 200, 210), which is the same rotation.
    host::Vec3 simple = host::Quat::euler(10, 20, 30).toEuler();
    expectNear(simple, {10, 20, 30});
}

TEST(Parenting, KeepsTheWorldPlacementByDefaultAndTheLocalOneWhenAsked) {
    host::World world(nullptr);
    auto& table = world.createObject("Table");
    table.setPosition({10, 0, 0});
    table.setLocalEulerAngles({0, 0, 90});
    table.setLocalScale({2, 2, 2});
    auto& cup = world.createObject("Cup");
    cup.setPosition({10, 4, 0});

    cup.setParent(&table);
    expectNear(cup.position(), {10, 4, 0});
    expectNear(cup.localPosition(), {2, 0, 0});  // 4 up is 2 along the table's turned, doubled x
    // To look unchanged the cup takes a local scale of 0.5 and a local turn of -90 about z, which
    // cancel the table's doubling and quarter turn.
    expectNear(cup.lossyScale(), {1, 1, 1});
    expectNear(cup.rotation().rotate({1, 0, 0}), {1, 0, 0});

    table.setPosition({0, 0, 0});
    expectNear(cup.position(), {0, 4, 0});  // now it moves with the table

    auto& saucer = world.createObject("Saucer");
    saucer.setLocalPosition({1, 0, 0});
    // With false the local (1, 0, 0) stays as it is and the world position jumps: doubled to (2,
    // 0, 0), then turned about z to (0, 2, 0).
    saucer.setParent(&table, false);
    expectNear(saucer.position(), {0, 2, 0});
    expectNear(table.inverseTransformPoint(saucer.position()), {1, 0, 0});

    cup.setParent(nullptr);
    expectNear(cup.position(), {0, 4, 0});
    // The cup goes back under the table so that the next call would close a loop, in which a walk
    // up the parents would never end.
    cup.setParent(&table);
    EXPECT_THROW(table.setParent(&cup), std::logic_error);  // its own descendant
}

TEST(Parenting, MovingUnderAnInactiveParentRunsTheDisableStep) {
    hosttest::registerRecorder();
    // The event list is static and outlives a test, so entries left by an earlier one would spoil
    // the exact comparison below.
    hosttest::Recorder::events.clear();
    host::World world(nullptr);
    auto& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    auto& jar = world.createObject("Jar");
    jar.add<hosttest::Recorder>();
    jar.setParent(&shelf);
    // The jar itself stays active; its parent's state alone disables it, and at once, since the
    // world is never stepped here. That is also why no start entry appears.
    EXPECT_EQ(hosttest::Recorder::events, (std::vector<std::string>{"create:Jar", "enable:Jar", "disable:Jar"}));
}

// --- world transforms kept between reads --------------------------------------------------------

// What walking the parents gives, from the local values alone (transformPoint keeps nothing).
host::Vec3 walkedPosition(const host::Object& o) {
    return o.parent() ? o.parent()->transformPoint(o.localPosition()) : o.localPosition();
}
// The product is built from the root down, with the parent on the left. Quaternion products depend
// on order, and float rounding depends on grouping, so another grouping could miss the exact
// comparison.
host::Quat walkedRotation(const host::Object& o) {
    return o.parent() ? walkedRotation(*o.parent()) * o.localRotation() : o.localRotation();
}
// Scales multiply down the chain without regard to the rotations between them.
host::Vec3 walkedScale(const host::Object& o) {
    return o.parent() ? host::Vec3::scale(walkedScale(*o.parent()), o.localScale()) : o.localScale();
}

// Kept values must be the very numbers a fresh walk gives, not merely close: replays compare logs.
void expectSameAsWalked(const host::Object& o) {
    SCOPED_TRACE(o.path());
    EXPECT_EQ(o.position(), walkedPosition(o));
    // Compared number by number, so a quaternion and its negative count as different although they
    // turn vectors alike.
    const host::Quat r = o.rotation(), w = walkedRotation(o);
    EXPECT_EQ((std::vector<float>{r.w, r.x, r.y, r.z}), (std::vector<float>{w.w, w.x, w.y, w.z}));
    EXPECT_EQ(o.lossyScale(), walkedScale(o));
}

// Shop > Shelf > Box > Jar, and a Cart beside them; all turned, scaled and moved off the origin.
struct Tree {
    // The world must stay the first member: members are initialised in order, and the references
    // below are made from it.
    host::World world{nullptr};
    host::Object& shop = world.createObject("Shop");
    host::Object& shelf = world.createObject("Shelf");
    host::Object& box = world.createObject("Box");
    host::Object& jar = world.createObject("Jar");
    host::Object& cart = world.createObject("Cart");
    Tree() {
        shop.setLocalPosition({3, -1, 2});
        shop.setLocalEulerAngles({10, 30, 45});
        shop.setLocalScale({2, 0.5f, 1.5f});
        // Attached with false so that the shelf keeps its own scale of 1. The default would change
        // it to undo the shop's uneven scaling.
        shelf.setParent(&shop, false);
        shelf.setLocalPosition({1, 2, 0.5f});
        shelf.setLocalEulerAngles({0, 90, 0});
        box.setParent(&shelf, false);
        box.setLocalPosition({-0.5f, 0.25f, 1});
        box.setLocalScale({1.25f, 1.25f, 1.25f});
        jar.setParent(&box, false);
        jar.setLocalPosition({0.3f, 0.7f, -0.2f});
        jar.setLocalEulerAngles({5, 0, 20});
        cart.setLocalPosition({-4, 0, 1});
        cart.setLocalEulerAngles({0, 0, 180});
        cart.setLocalScale({3, 1, 1});
    }
    std::vector<host::Object*> all() { return {&shop, &shelf, &box, &jar, &cart}; }
    // The results are thrown away; reading is what makes each object work out and keep its world
    // values.
    void readAll() {
        for (host::Object* o : all()) (void)o->position(), (void)o->rotation(), (void)o->lossyScale();
    }
};

struct Move {
    const char* what;
    std::function<void(Tree&)> apply;
};

// Built once, on the first call. The entries hold no tree of their own, so each can be applied to
// a fresh one.
const std::vector<Move>& moves() {
    static const std::vector<Move> table = {
        {"parent moved", [](Tree& t) { t.box.setLocalPosition({2, 2, 2}); }},
        {"parent moved in the world", [](Tree& t) { t.box.setPosition({-1, 5, 0}); }},
        {"grandparent rotated", [](Tree& t) { t.shelf.setLocalEulerAngles({30, 0, 60}); }},
        {"grandparent turned in the world", [](Tree& t) { t.shelf.setRotation(host::Quat::euler(0, 45, 0)); }},
        {"root turned by a quaternion", [](Tree& t) { t.shop.setLocalRotation(host::Quat::euler(90, 0, 0)); }},
        {"root scaled", [](Tree& t) { t.shop.setLocalScale({1, 3, 0.25f}); }},
        {"leaf moved alone", [](Tree& t) { t.jar.setPosition({9, 9, 9}); }},
        {"re-parented keeping the world placement", [](Tree& t) { t.box.setParent(&t.cart, true); }},
        {"re-parented keeping the local placement", [](Tree& t) { t.box.setParent(&t.cart, false); }},
        {"taken out to the top", [](Tree& t) { t.box.setParent(nullptr, true); }},
        {"re-parented, then the old parent moved", [](Tree& t) {
             // The read in the middle renews the jar's values under the cart. After that the old
             // parent's move must leave them alone and the cart's turn must reach them.
             t.box.setParent(&t.cart, true);
             (void)t.jar.position();
             t.shelf.setLocalPosition({0, 0, 7});
             t.cart.setLocalEulerAngles({0, 30, 0});
         }},
        {"two moves between reads", [](Tree& t) {
             // The shelf goes first, so the objects below it are already out of date, with no read
             // between, when the shop's move arrives from above.
             t.shelf.setLocalPosition({4, 4, 4});
             t.shop.setLocalEulerAngles({0, 0, 10});
         }},
        {"a move after only the leaf was read", [](Tree& t) {
             // The read renews the jar's position while the box and cart have not been asked for
             // theirs, so the next change meets a subtree in mixed states.
             t.shop.setLocalPosition({0, 0, 0});
             (void)t.jar.position();
             t.shelf.setLocalScale({2, 2, 2});
         }},
        {"middle destroyed, its parent moved", [](Tree& t) {
             // The jar is moved out before its parent is destroyed, and the step completes the
             // destruction. The shop's move must then reach the jar by its new, shorter path.
             t.jar.setParent(&t.shelf, true);
             t.world.destroy(t.box);
             t.world.step();
             t.shop.setLocalPosition({1, 1, 1});
         }},
    };
    return table;
}

TEST(KeptWorldTransforms, EveryMoveReachesWhatTheSubtreeKeeps) {
    // Each move is tried with values kept throughout the tree and with only the leaf read, as a
    // change has to get past ancestors that were never read themselves.
    for (bool readEverythingFirst : {true, false}) {
        for (const Move& move : moves()) {
            SCOPED_TRACE(std::string(move.what) + (readEverythingFirst ? ", all read before" : ", leaf read before"));
            Tree t;
            if (readEverythingFirst) t.readAll();
            else (void)t.jar.position(), (void)t.jar.rotation(), (void)t.jar.lossyScale();
            move.apply(t);
            // Asks the world for its objects instead of Tree::all(), which would still name the
            // box after a move has destroyed it.
            for (host::Object* o : t.world.allObjects()) expectSameAsWalked(*o);
        }
    }
}

TEST(KeptWorldTransforms, ACloneOfAReadTreeStandsWhereItWasPut) {
    Tree t;
    t.readAll();
    // The shelf and its subtree have been read, so values worked out for the old place must not
    // show up in the copy.
    host::Object& copy = t.world.instantiate(t.shelf, {5, 6, 7}, host::Quat::euler(0, 0, 90));
    EXPECT_EQ(copy.position(), (host::Vec3{5, 6, 7}));
    host::Object* copiedJar = copy.findDescendant("Box/Jar");
    ASSERT_NE(copiedJar, nullptr);
    for (host::Object* o : {&copy, copiedJar, &t.shelf, &t.jar}) expectSameAsWalked(*o);
    // Changes the copy's root after its jar was read above, so the jar's scale and position have
    // to be worked out again.
    copy.setLocalScale({0.5f, 0.5f, 0.5f});
    expectSameAsWalked(*copiedJar);
    expectSameAsWalked(t.jar);  // the original is untouched by its copy's moves
}

}  // namespace
