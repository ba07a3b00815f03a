// The shipped dining room: the Game scene with its plate, bin, candy jar and customers loads
// and plays without a single error.
#include <algorithm>
#include <ostream>
#include <set>

#include "customers/dining_world.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"

using namespace customerstest;

namespace {

std::vector<std::string> errors(const host::LogCapture& logs) {
    std::vector<std::string> out;
    for (auto& e : logs.entries())
        if (e.level == host::LogLevel::Error) out.push_back(e.message);
    return out;
}

// A rectangle on the screen plane (world x and y).
struct Area {
    float left, bottom, right, top;
    bool overlaps(const Area& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};
std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "x " << a.left << " to " << a.right << ", y " << a.bottom << " to " << a.top;
}

// What the camera sees of an object's picture: its mesh's corners, turned and scaled.
Area areaOf(const host::Object& o) {
    const host::Renderer& r = o.require<host::Renderer>();
    float depth = r.mesh == host::MeshKind::Box ? r.meshSize.z : 0;
    Area a{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        host::Vec3 w = o.transformPoint({r.meshSize.x * ((i & 1) ? 0.5f : -0.5f), r.meshSize.y * ((i & 2) ? 0.5f : -0.5f),
                                         depth * ((i & 4) ? 0.5f : -0.5f)});
        a = {std::min(a.left, w.x), std::min(a.bottom, w.y), std::max(a.right, w.x), std::max(a.top, w.y)};
    }
    return a;
}

// The white body of the bubble picture as tools/art/make_art.py draws it (bubble()): 3 % to
// 95 % of its width, 3 % to 86 % of its height from the top, corners rounded by 12 % of the
// picture's width (in pixels both ways), its outline 1.2 % of the width thick; the tail hangs
// below.
struct BubbleBody {
    Area inner;
    float rx, ry;
    explicit BubbleBody(const host::Object& bubble) {
        const host::Renderer& r = bubble.require<host::Renderer>();
        const host::Texture& picture = *r.sharedMaterial()->mainTexture;
        // Through the bubble's own turn: a customer faces the room, and its bubble's picture
        // shows mirrored.
        host::Vec3 a = bubble.transformPoint({r.meshSize.x * (0.03f - 0.5f), r.meshSize.y * (0.5f - 0.86f), 0});
        host::Vec3 b = bubble.transformPoint({r.meshSize.x * (0.95f - 0.5f), r.meshSize.y * (0.5f - 0.03f), 0});
        float w = r.meshSize.x * std::abs(bubble.lossyScale().x), h = r.meshSize.y * std::abs(bubble.lossyScale().y);
        float line = 0.012f * w;
        inner = {std::min(a.x, b.x) + line, std::min(a.y, b.y) + line, std::max(a.x, b.x) - line, std::max(a.y, b.y) - line};
        rx = 0.12f * w - line;
        ry = 0.12f * float(picture.width) / float(picture.height) * h - line;
    }
    bool holds(float x, float y) const {
        if (x < inner.left || x > inner.right || y < inner.bottom || y > inner.top) return false;
        float cx = std::clamp(x, inner.left + rx, inner.right - rx), cy = std::clamp(y, inner.bottom + ry, inner.top - ry);
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    }
    bool holds(const Area& a) const {
        return holds(a.left, a.bottom) && holds(a.right, a.bottom) && holds(a.left, a.top) && holds(a.right, a.top);
    }
};

bool showing(const host::ObjectRef& ref) {
    const host::Object* o = ref.getOrNull();
    if (!o || !o->activeSelf()) return false;
    const auto* r = o->get<host::Renderer>();
    return r && r->enabled;
}

}  // namespace

// Every customer, every product and every drink (with a product, or alone): the pictures sit
// inside the bubble's white body, apart from each other, and the product reads at a glance.
TEST(DiningContent, EveryOrderFitsInsideItsBubble) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.loadScene("Game");
    std::set<std::string> seen;
    // Customers sit where their walk ends: on a line 0.25 below the entrance (y 0.8), bobbing
    // 0.125 up and down; their bubble stays clear of the HUD above.
    const float highestSeat = 0.8f - 0.25f + 0.125f;
    const float hudBottom = areaOf(tw.object("HUD/MoneyBG")).bottom;
    for (const char* file : {"templates/customers/customer_1.json", "templates/customers/customer_2.json",
                             "templates/customers/customer_3.json"}) {
        const host::Object& prototype = tw.files().loadTemplate(tw.world(), file);
        {
            host::Object& customer = tw->instantiate(prototype, {-11, 0.8f, 0.2f}, host::Quat::euler(0, 180, 0));
            const CustomerController& c = customer.require<CustomerController>();
            float bubbleTop = areaOf(*c.requestBubble).top - customer.position().y + highestSeat;
            EXPECT_LT(bubbleTop, hudBottom) << file << ": the bubble reaches into the HUD";
            tw->destroy(customer);
        }
        // The draw is random: enough customers come in to see every combination.
        for (int n = 0; n < 400; ++n) {
            host::Object& customer = tw->instantiate(prototype, {-11, 0.8f, 0.2f}, host::Quat::euler(0, 180, 0));  // as the level does
            const CustomerController& c = customer.require<CustomerController>();
            std::string order = std::string(file) + " product " + std::to_string(c.customerNeeds) + " drink " +
                                std::to_string(c.customerSideReq) + (c.isOnlyAskingForDrink ? " alone" : "");
            if (seen.insert(order).second) {
                SCOPED_TRACE(order);
                BubbleBody body(*c.requestBubble);
                std::vector<Area> ingredients;
                for (auto& icon : c.helperIngredients)
                    if (showing(icon)) ingredients.push_back(areaOf(*icon));
                for (const Area& a : ingredients) EXPECT_TRUE(body.holds(a)) << "ingredient icon " << a << " body " << body.inner;
                if (showing(c.productImage)) {
                    Area product = areaOf(*c.productImage);
                    EXPECT_TRUE(body.holds(product)) << "product " << product << " body " << body.inner;
                    EXPECT_GE(product.right - product.left, 0.4f * (body.inner.right - body.inner.left)) << "product " << product;
                    for (const Area& a : ingredients) EXPECT_FALSE(product.overlaps(a)) << "product " << product << " icon " << a;
                }
                if (showing(c.sideReq)) {
                    Area drink = areaOf(*c.sideReq);
                    EXPECT_TRUE(body.holds(drink)) << "drink " << drink << " body " << body.inner;
                    if (showing(c.productImage)) {
                        EXPECT_FALSE(drink.overlaps(areaOf(*c.productImage))) << "drink " << drink;
                    }
                    for (const Area& a : ingredients) EXPECT_FALSE(drink.overlaps(a)) << "drink " << drink << " icon " << a;
                }
            }
            tw->destroy(customer);
        }
        tw.frame();
    }
    EXPECT_EQ(seen.size(), 3u * 5 * (1 + 2 + 2)) << "not every order came up";
}

// The bubble shows each ingredient as it goes onto the plate (a patty cooked, not raw) and each
// drink as it is handed over (a coffee brewed).
TEST(DiningContent, BubbleIconsShowWhatTheKitchenServes) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.loadScene("Game");
    const auto& kitchenIngredients = tw.object("BunBottomSource").require<IngredientsController>().ingredientsArray;
    const auto& kitchenDrinks = tw.object("ColaSource").require<SideRequestsController>().sideRequestsArray;
    auto served = [](const host::Object& item) {
        if (auto* mover = item.get<ProductMover>(); mover && mover->beforeAfterMat.size() >= 2) return mover->beforeAfterMat[1];
        if (auto* mover = item.get<SideRequestMover>(); mover && mover->beforeAfterMat.size() >= 2) return mover->beforeAfterMat[1];
        return item.require<host::Renderer>().sharedMaterial();
    };
    for (const char* file : {"templates/customers/customer_1.json", "templates/customers/customer_2.json",
                             "templates/customers/customer_3.json"}) {
        SCOPED_TRACE(file);
        const auto& c = tw.files().loadTemplate(tw.world(), file).require<CustomerController>();
        ASSERT_EQ(c.availableIngredients.size(), kitchenIngredients.size());
        for (std::size_t i = 0; i < kitchenIngredients.size(); ++i)
            EXPECT_EQ(c.availableIngredients[i]->require<host::Renderer>().sharedMaterial()->mainTexture,
                      served(*kitchenIngredients[i])->mainTexture) << "ingredient ID " << i + 1;
        ASSERT_EQ(c.availableSideReqs.size(), kitchenDrinks.size());
        for (std::size_t i = 0; i < kitchenDrinks.size(); ++i)
            EXPECT_EQ(served(*c.availableSideReqs[i])->mainTexture, served(*kitchenDrinks[i])->mainTexture) << "drink ID " << i + 1;
    }
}

// Drawing order of two pictures: depth first (nearer drawn later), then sorting order.
bool drawnOver(const host::Object& a, const host::Object& b) {
    float za = a.position().z, zb = b.position().z;
    if (za != zb) return za < zb;
    return a.require<host::Renderer>().sortingOrder > b.require<host::Renderer>().sortingOrder;
}

// A seated customer's pictures: body, patience bar and (once seated) its bubble.
std::vector<Area> seatedAreas(const CustomerController& c) {
    return {areaOf(c.object()), areaOf(*c.patienceBarBG), areaOf(*c.requestBubble)};
}

// A minute of free play, watched every frame: customers walking in or out pass behind the
// seated ones (never through them), and neighbours at their seats keep clear of each other.
TEST(DiningContent, CustomersPassBehindSeatedOnesAndNeighboursKeepClear) {
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR, withSeed(3));
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.settings().setInt(settings_keys::GuideSeen, 1);  // the guide lets one customer in at a time
    tw.loadScene("Game");
    int passes = 0, neighbours = 0;
    for (int frame = 0; frame < 75 * 50; ++frame) {
        tw.frame();
        std::vector<const CustomerController*> seated, walking;
        for (host::Object* o : tw->findAllWithTag("customer")) {
            const auto& c = o->require<CustomerController>();
            (c.isOnSeat && !c.isLeaving ? seated : walking).push_back(&c);
        }
        for (const CustomerController* s : seated) {
            for (const CustomerController* w : walking) {
                if (!areaOf(s->object()).overlaps(areaOf(w->object()))) continue;
                ++passes;
                EXPECT_TRUE(drawnOver(s->object(), w->object())) << w->customerName << " walks through " << s->customerName;
            }
            for (const CustomerController* other : seated) {
                if (other == s) continue;
                ++neighbours;
                for (const Area& a : seatedAreas(*s))
                    for (const Area& b : seatedAreas(*other)) EXPECT_FALSE(a.overlaps(b)) << s->customerName << " and " << other->customerName;
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(passes, 0) << "nobody walked past a seated customer";
    EXPECT_GT(neighbours, 0) << "no two customers sat at once";
}

TEST(DiningContent, CustomersComeInOrderAndAreServedWithoutErrors) {
    host::LogCapture logs;
    testkit::TestWorld tw(STACKSERVE_CONTENT_DIR);
    tw.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
    tw.loadScene("Game");
    for (const char* name : {"ServingPlate", "TrashBin", "CandyJar"}) EXPECT_NE(tw->find(name), nullptr) << name;
    tw.waitSeconds(8);
    auto customers = tw->findAllWithTag("customer");
    ASSERT_FALSE(customers.empty());
    CustomerController& c = customers[0]->require<CustomerController>();
    EXPECT_TRUE(c.isOnSeat);
    // Every product of the career map has a template, and the icons sit inside the bubble.
    EXPECT_EQ(c.availableProducts.size(), 5u);
    for (auto& icon : c.helperIngredients) ASSERT_TRUE(icon);

    // Serve it what it wants: the stack through the real kitchen is the kitchen's business, so
    // the queue is filled as landed items fill it.
    MainGameController::deliveryQueueItemsContent = c.productIngredientsIDs;
    MainGameController::deliveryQueueItems = std::int32_t(c.productIngredientsIDs.size());
    tw.pressOn("ServingPlate");
    tw.moveToWorld(c.object().position());
    tw.release();
    EXPECT_TRUE(c.mainOrderIsFulfilled);
    // Cola comes ready from its source; coffee would need the coffee maker first.
    if (c.customerSideReq == 0) {
        tw.pressOn("ColaSource");
        tw.moveToWorld(c.object().position());
        tw.release();
    }
    tw.waitSeconds(0.1);
    if (c.customerSideReq != 1) {
        EXPECT_GT(MainGameController::totalMoneyMade, 0);
    }
    tw.waitSeconds(10);
    EXPECT_EQ(errors(logs), std::vector<std::string>{});
}
