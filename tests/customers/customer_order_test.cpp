// What a customer orders and how its request bubble shows it.
#include <set>

#include "customers/product_manager.h"
#include "customers/dining_world.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"

using namespace customerstest;

namespace {

// The icons in the scene; the bubble and its icons are only found once the customer is seated.
std::vector<host::Object*> icons(testkit::TestWorld& tw) { return tw->findAllWithTag("ingIcon"); }

// An entry of helperIngredients can be empty, so the length of the list may not be the number of
// icons. With six ingredients and four anchors, for instance, this counts 4.
std::size_t iconsBuilt(const CustomerController& c) {
    std::size_t n = 0;
    for (auto& icon : c.helperIngredients) n += icon ? 1 : 0;
    return n;
}

// The numbers count from 1 while customerNeeds is an index from 0, so storing {4, 1} gives
// customers index 3 or 0. An empty list stores a count of 0 and no entry. Call this before
// spawning, since the customer has picked its order by the time spawn returns.
void careerProducts(testkit::TestWorld& tw, std::vector<int> numbers) {
    auto& s = tw.settings();
    s.setString(settings_keys::GameMode, settings_keys::Career);
    s.setInt(settings_keys::AvailableProducts, int(numbers.size()));
    for (std::size_t k = 0; k < numbers.size(); ++k) s.setInt(settings_keys::careerProduct(int(k)), numbers[k]);
}

}  // namespace

TEST(CustomerOrder, NamesItselfWithANumberFrom100To9999) {
    Dining d;
    for (int i = 0; i < 30; ++i) {
        CustomerController& c = d.spawn();
        // rfind from position 0 matches only a name that begins with the prefix; the prefix is
        // nine characters long, so substr(9) leaves just the digits.
        ASSERT_EQ(c.customerName.rfind("Customer_", 0), 0u);
        int n = std::stoi(c.customerName.substr(9));
        EXPECT_GE(n, 100);
        EXPECT_LT(n, 10000);
        EXPECT_EQ(c.object().name(), c.customerName);
    }
}

// The career list holds only the products with index 0 and 1, so a customer drawing from it could
// not order 3. In free play 3 could be drawn by chance, hence twenty customers.
TEST(CustomerOrder, APresetProductIsAlwaysOrderedInBothModes) {
    for (bool career : {false, true}) {
        Dining d;
        if (career) careerProducts(d.tw, {1, 2});
        d.prototype().customerNeeds = 3;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(d.spawn().customerNeeds, 3) << (career ? "career" : "free play");
    }
}

// With even draws, 80 customers miss a given one of the four products with a chance of about
// 0.75^80, or 1 in 10 billion, so the full set is a dependable result.
TEST(CustomerOrder, FreePlayDrawsAmongAllProducts) {
    Dining d;
    std::set<int> seen;
    for (int i = 0; i < 80; ++i) seen.insert(d.spawn().customerNeeds);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(CustomerOrder, CareerDrawsFromTheStoredProductNumbers) {
    Dining d;
    careerProducts(d.tw, {4, 1});
    std::set<int> seen;
    host::LogCapture logs;
    for (int i = 0; i < 40; ++i) seen.insert(d.spawn().customerNeeds);
    EXPECT_EQ(seen, (std::set<int>{3, 0}));
    // Index 0 is also what the fallback for an unusable number gives, so the set above could look
    // right by accident. A log without errors shows that the 0 came from the stored product 1.
    for (auto& e : logs.entries()) EXPECT_NE(e.level, host::LogLevel::Error) << e.message;
}

// A stored number outside 1 .. the number of products, or no stored list at all, would index
// outside the templates: the customer reports it and orders the first product.
TEST(CustomerOrder, AnUnusableCareerProductNumberFallsBackToTheFirstProduct) {
    struct Case {
        std::vector<int> stored;
        const char* what;
    };
    // Four templates make 1 to 4 the usable numbers. The last case stores a count of 0 and no
    // entry, and must end in the same fallback instead of an empty draw.
    for (const Case& k : {Case{{7}, "7 of 4"}, Case{{0}, "0"}, Case{{-2}, "negative"}, Case{{}, "no list"}}) {
        Dining d;
        careerProducts(d.tw, k.stored);
        host::LogCapture logs;
        CustomerController& c = d.spawn();
        EXPECT_EQ(c.customerNeeds, 0) << k.what;
        EXPECT_TRUE(logs.containsSubstring(c.customerName + ": the stored career product careerProduct_0 = ")) << k.what;
        EXPECT_EQ(c.productIngredientsIDs, (std::vector<std::int32_t>{3, 1, 2})) << k.what;
    }
}

TEST(CustomerOrder, AnOutOfRangePresetFallsBackToTheFirstProduct) {
    Dining d;
    d.prototype().customerNeeds = 9;
    host::LogCapture logs;
    CustomerController& c = d.spawn();
    EXPECT_EQ(c.customerNeeds, 0);
    EXPECT_TRUE(logs.containsSubstring("customerNeeds 9 is not an index of availableProducts (4 templates)"));
}

TEST(CustomerOrder, ExpectsTheProductsIngredientsWithOneIconEach) {
    Dining d;
    d.prototype().customerNeeds = 3;  // Tower: 1 2 3 4 5 6
    CustomerController& c = d.spawn();
    EXPECT_EQ(c.productIngredients, 6);
    EXPECT_EQ(c.productIngredientsIDs, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(c.helperIngredients.size(), 6u);
    host::Object& bubble = *c.requestBubble;
    // Icon i stands for ingredient i and sits on anchor i. As a child of the bubble it is shown
    // and moved with it, and its tag is what icons() searches for.
    for (std::size_t i = 0; i < 6; ++i) {
        host::Object& icon = *c.helperIngredients[i];
        EXPECT_EQ(icon.name(), "helperIngredient #" + std::to_string(i));
        EXPECT_EQ(icon.tag(), "ingIcon");
        EXPECT_EQ(icon.parent(), &bubble);
        EXPECT_TRUE(near(icon.position(), c.helperIngredientDummies[i]->position()));
        EXPECT_TRUE(icon.require<host::Renderer>().enabled);
        // The icon is the ingredient's template, made inert.
        EXPECT_FALSE(icon.require<ProductMover>().enabled());
    }
}

TEST(CustomerOrder, IconsStayInertWhenTheBubbleShowsAndThePointerMoves) {
    Dining d;
    d.prototype().customerNeeds = 0;
    CustomerController& c = d.spawn();
    d.seat(c);
    // Positions are noted only after seating, because the icons travel with the customer until
    // then.
    std::vector<host::Vec3> before;
    for (auto& icon : c.helperIngredients) before.push_back(icon->position());
    d.tw.press(d.tw.screenPointOfWorld({2, 2, 0}));
    d.tw.moveToWorld({3, -2, 0});
    d.tw.release();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(near(c.helperIngredients[i]->position(), before[i]));
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
}

// showProductIngredientHelpers switches off the renderers alone. The icons keep their names, tags
// and places in helperIngredients, so code that walks the list by index works the same with the
// setting off.
TEST(CustomerOrder, InvisibleIconsAreStillThere) {
    Dining d;
    d.prototype().customerNeeds = 0;
    d.prototype().showProductIngredientHelpers = false;
    CustomerController& c = d.spawn();
    ASSERT_EQ(c.helperIngredients.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.helperIngredients[i]->name(), "helperIngredient #" + std::to_string(i));
        EXPECT_FALSE(c.helperIngredients[i]->require<host::Renderer>().enabled);
    }
    d.seat(c);
    EXPECT_EQ(icons(d.tw).size(), 3u);
}

TEST(CustomerOrder, TheProductPictureSitsInTheBubble) {
    Dining d;
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    host::Object& picture = *c.productImage;
    EXPECT_EQ(picture.name(), "customerNeeds");
    EXPECT_EQ(picture.parent(), &*c.requestBubble);
    EXPECT_TRUE(picture.activeSelf());
    EXPECT_EQ(c.sideReq.getOrNull(), nullptr);
}

TEST(CustomerOrder, ASideRequestRaisesTheProductPictureBy0_4) {
    Dining d;
    CustomerController& plain = d.spawnOrdering(Order::ProductOnly);
    CustomerController& withSide = d.spawnOrdering(Order::ProductAndSide);
    // Both stand at the entrance's height: the bob moves body and bubble alike, so compare each
    // picture with its own anchor.
    auto lift = [](CustomerController& c) { return c.productImage->position().y - c.positionDummy->position().y; };
    // Measured from the same anchor, the product goes up 0.4 and the side picture down 0.65, which
    // puts them 1.05 apart; without a side request the product stays on the anchor.
    EXPECT_NEAR(lift(plain), 0.0f, 1e-4);
    EXPECT_NEAR(lift(withSide), 0.4f, 1e-4);
    host::Object& side = *withSide.sideReq;
    EXPECT_NEAR(side.position().y - withSide.positionDummy->position().y, -0.65f, 1e-4);
    EXPECT_EQ(side.parent(), &*withSide.requestBubble);
}

TEST(CustomerOrder, TheSidePictureShowsThePreparedLookAndIsInert) {
    Dining d;
    CustomerController& c = d.spawnOrdering(Order::ProductAndSide);
    auto& mover = c.sideReq->require<SideRequestMover>();
    EXPECT_FALSE(mover.enabled());
    EXPECT_EQ(c.sideReq->require<host::Renderer>().sharedMaterial(), mover.beforeAfterMat[1]);
}

// The main order counts as fulfilled from the start, so only the drink is left to serve. A product
// is still chosen, but its picture is inactive, and the drink takes the anchor itself instead of
// the place 0.65 below it.
TEST(CustomerOrder, ADrinkOnlyCustomerShowsTheDrinkAndPaysForItsHiddenProduct) {
    Dining d;
    host::LogCapture logs;
    CustomerController& c = d.spawnOrdering(Order::DrinkOnly);
    EXPECT_TRUE(c.mainOrderIsFulfilled);
    EXPECT_NE(c.customerSideReq, -1);
    EXPECT_TRUE(near(c.sideReq->position(), c.positionDummy->position()));
    EXPECT_FALSE(c.productImage->activeSelf());
    // Its bubble shows the drink alone: no icons of the hidden product, which nobody wants.
    EXPECT_TRUE(c.helperIngredients.empty());
    d.seat(c);
    EXPECT_TRUE(icons(d.tw).empty());
    EXPECT_TRUE(logs.contains(c.customerName + " only wants a drink! (no main order)"));
    // The usual order line would name the hidden product. Its product part can vary, so every
    // message is searched for the part in front of it.
    for (auto& m : logs.messages()) EXPECT_EQ(m.find(c.customerName + " would like a "), std::string::npos) << m;
}

TEST(CustomerOrder, LogsWhatItWouldLike) {
    Dining d;
    host::LogCapture logs;
    CustomerController& c = d.spawnOrdering(Order::ProductAndSide);
    std::string product = c.availableProducts[std::size_t(c.customerNeeds)]->name();
    std::string side = c.availableSideReqs[std::size_t(c.customerSideReq)]->name();
    EXPECT_TRUE(logs.contains(c.customerName + " would like a " + product + " and can wait for 30 seconds"));
    EXPECT_TRUE(logs.contains(c.customerName + " also likes a " + side));
}

TEST(CustomerOrder, AProductWithoutIngredientsExpectsNothing) {
    Dining d;
    d.prototype().availableProducts = {d.tw.files().loadTemplate(d.tw.world(), "templates/products/empty.json").ref()};
    CustomerController& c = d.spawn();
    EXPECT_EQ(c.productIngredients, 0);
    EXPECT_TRUE(c.productIngredientsIDs.empty());
    EXPECT_TRUE(c.helperIngredients.empty());
    d.seat(c);
    EXPECT_TRUE(icons(d.tw).empty());
}

// Template data that does not hold together is reported; the order uses what there is.
TEST(CustomerOrder, InconsistentTemplatesAreReportedNotReadPast) {
    struct Case {
        const char* product;
        std::vector<std::int32_t> expected;
        std::size_t icons;
        const char* logged;
    };
    // In the first file four ingredients are promised and two listed, so the order is the two that
    // exist. In the second the list is 1, 9, 6: positions count from 0, so 9 is at position 1, and
    // dropping it leaves 1 and 6 with two icons.
    const Case cases[] = {
        {"templates/products/short_list.json", {1, 2}, 2, "has totalIngredients 4 but lists only 2 ingredientsIDs"},
        // With no other product to fall back to, the unknown ID is left out: the order stays servable.
        {"templates/products/unknown_ingredient.json", {1, 6}, 2,
         "ingredient ID 9 at position 1, which has no template in availableIngredients (6 listed)"},
    };
    for (const Case& k : cases) {
        Dining d;
        d.prototype().availableProducts = {d.tw.files().loadTemplate(d.tw.world(), k.product).ref()};
        host::LogCapture logs;
        CustomerController& c = d.spawn();
        EXPECT_EQ(c.productIngredientsIDs, k.expected) << k.product;
        EXPECT_EQ(iconsBuilt(c), k.icons) << k.product;
        EXPECT_TRUE(logs.containsSubstring(k.logged)) << k.product;
        d.seat(c);  // and the customer goes on as usual
    }
}

// An unknown ingredient ID would make an order nobody can serve: it falls back to the first
// product, with an error naming the customer and the ID.
TEST(CustomerOrder, AnUnknownIngredientFallsBackToTheFirstProduct) {
    Dining d;
    // The burger stays at index 0 as the product to fall back to, and the preset 1 picks the
    // product with the unknown ID. Alone in the list, as in the test above, the same product is
    // ordered without its ID 9; here the whole order is replaced.
    host::ObjectRef burger = d.prototype().availableProducts.at(0);
    d.prototype().availableProducts = {
        burger, d.tw.files().loadTemplate(d.tw.world(), "templates/products/unknown_ingredient.json").ref()};
    d.prototype().customerNeeds = 1;
    host::LogCapture logs;
    CustomerController& c = d.spawn();
    EXPECT_EQ(c.customerNeeds, 0);
    // Only the first totalIngredients entries count as the product, so the expected list is cut
    // there.
    const auto& first = burger->require<ProductManager>();
    EXPECT_EQ(c.productIngredientsIDs, std::vector<std::int32_t>(first.ingredientsIDs.begin(),
                                                                  first.ingredientsIDs.begin() + first.totalIngredients));
    EXPECT_TRUE(logs.containsSubstring(c.customerName + ": product 'Mystery' lists ingredient ID 9 at position 1"));
    EXPECT_TRUE(logs.containsSubstring("ordering the first product instead"));
    EXPECT_EQ(iconsBuilt(c), std::size_t(first.totalIngredients));
}

// Anchors limit the pictures, not the order: six ingredients are still expected, icons stand on
// anchors 0 to 3, and the report names 4, the first index without an anchor.
TEST(CustomerOrder, TooFewIconAnchorsAreReported) {
    Dining d;
    d.prototype().customerNeeds = 3;  // six ingredients
    d.prototype().helperIngredientDummies.resize(4);
    host::LogCapture logs;
    CustomerController& c = d.spawn();
    EXPECT_EQ(c.productIngredientsIDs.size(), 6u);
    EXPECT_EQ(iconsBuilt(c), 4u);
    EXPECT_TRUE(logs.containsSubstring("helperIngredientDummies has no anchor 4 (4 listed)"));
}

// -1 marks no side request. A drink-only customer starts with its main order fulfilled, so one
// without any side template would have nothing left to ask for; both flags must stay false. Orders
// are drawn at random, hence twenty customers.
TEST(CustomerOrder, NoSideRequestTemplatesMeansNoSideRequest) {
    Dining d;
    d.prototype().availableSideReqs.clear();
    host::LogCapture logs;
    for (int i = 0; i < 20; ++i) {
        CustomerController& c = d.spawn();
        EXPECT_EQ(c.customerSideReq, -1);
        EXPECT_FALSE(c.isOnlyAskingForDrink);
        EXPECT_FALSE(c.mainOrderIsFulfilled);
    }
    EXPECT_TRUE(logs.containsSubstring("availableSideReqs has no template 0 (0 listed); it orders no side request"));
}
