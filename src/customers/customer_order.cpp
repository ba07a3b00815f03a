// A customer's order: drawn at its creation (order_draw.cpp holds the rule) and shown in its
// request bubble as the product's picture, the side request's picture below it and one icon
// per ingredient of the stack.
#include "customers/customer_controller.h"

#include "common/scene_names.h"
#include "customers/order_draw.h"
#include "customers/product_manager.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"

// The order is drawn first and the pictures are built from it afterwards. The product picture has
// to come before the side picture, because `buildSidePicture` lifts the product picture to make
// room. The name is set before the draw because the draw's log messages start with it.
void CustomerController::Init() {
    host::World& w = world();
    customerName = "Customer_" + std::to_string(w.random().range(100, 10000));
    object().setName(customerName);

    order_draw::RandomDice dice(w.random());
    const order_draw::Order order = order_draw::draw(customerName, menu(), customerNeeds, w.settings(), dice);
    // The draw may have replaced the index, either by choosing one for 0 or by falling back to the
    // first product, so the result is written back for `orderedProduct` to use.
    customerNeeds = order.product;
    customerSideReq = order.sideRequest;
    // A drink-only customer counts its product as already delivered, so payment waits for the
    // drink alone.
    if (order.drinkOnly) mainOrderIsFulfilled = isOnlyAskingForDrink = true;
    productIngredientsIDs = order.ingredients;
    productIngredients = std::int32_t(productIngredientsIDs.size());
    if (!isOnlyAskingForDrink) logOrder();

    buildProductPicture();
    if (customerSideReq != -1) buildSidePicture();
    if (isOnlyAskingForDrink) {
        // The drink takes the product's place; the product still sets the price.
        if (sideReq) sideReq->setPosition(need(positionDummy, "positionDummy").position());
        if (productImage) productImage->setActive(false);
    }
    buildIngredientIcons();
}

// The templates as the draw sees them.
order_draw::Menu CustomerController::menu() const {
    order_draw::Menu menu;
    for (const host::ObjectRef& ref : availableProducts) {
        // Added before the null check: skipping an unset template altogether would shift every
        // later product down by one.
        order_draw::Product& p = menu.products.emplace_back();
        const host::Object* product = ref.getOrNull();
        if (!product) continue;
        p.set = true;
        p.name = product->name();
        if (const auto* recipe = product->get<ProductManager>()) {
            p.recipe = true;
            p.totalIngredients = recipe->totalIngredients;
            p.ingredientsIDs = recipe->ingredientsIDs;
        }
    }
    for (const host::ObjectRef& ref : availableSideReqs)
        menu.sideRequests.push_back(ref ? std::optional<std::string>(ref->name()) : std::nullopt);
    // Entry n - 1 tells whether ingredient ID n has a template to build an icon from.
    for (const host::ObjectRef& ref : availableIngredients) menu.ingredients.push_back(bool(ref));
    return menu;
}

void CustomerController::logOrder() const {
    const host::Object* product = orderedProduct();
    host::log::debug(customerName + " would like a " + (product ? product->name() : std::string("(no product)")) +
                     " and can wait for " + host::formatFloat(customerPatience) + " seconds");
    // Relies on the draw having left either -1 or the index of a template that is set;
    // `buildSidePicture` relies on the same.
    if (customerSideReq != -1)
        host::log::debug(customerName + " also likes a " + availableSideReqs[std::size_t(customerSideReq)]->name());
}

void CustomerController::buildProductPicture() {
    const host::Object* product = orderedProduct();
    // `productImage` then stays empty, which is why its users test it first.
    if (!product) return;
    host::Object& dummy = need(positionDummy, "positionDummy");
    host::Object& picture = world().instantiate(*product, dummy.position(), host::Quat::euler(90, 180, 0));
    picture.setName(names::customerNeeds);
    picture.setLocalScale({0.18f, 0.1f, 0.13f});
    picture.setParent(&need(requestBubble, "requestBubble"), true);
    productImage = picture.ref();
}

// With the anchor at y = 2.0 the drink lands at 1.35 and the product moves up to 2.4. For a
// drink-only order `Init` then puts the drink back on the anchor itself.
void CustomerController::buildSidePicture() {
    host::Object& dummy = need(positionDummy, "positionDummy");
    const host::Object& sideTemplate = *availableSideReqs[std::size_t(customerSideReq)];
    host::Object& picture =
        world().instantiate(sideTemplate, dummy.position() + host::Vec3{0, -0.65f, 0}, host::Quat::euler(0, 180, 0));
    sideReq = picture.ref();
    // Product above, drink below.
    if (productImage) productImage->setPosition(productImage->position() + host::Vec3{0, 0.4f, 0});
    picture.setLocalScale({0.7f, 0.7f, 0.001f});
    picture.setParent(&need(requestBubble, "requestBubble"), true);
    // An inert picture in the prepared look.
    auto* mover = picture.get<SideRequestMover>();
    if (!mover) {
        host::log::error(customerName + ": side-request template '" + sideTemplate.name() +
                         "' has no SideRequestMover; its picture keeps the template's look");
        // The picture is already in the bubble and held in `sideReq`, so only its look and its
        // mover are left alone.
        return;
    }
    // Entry 1 is the prepared look, so the list needs at least two materials.
    if (mover->beforeAfterMat.size() >= 2) mover->setMaterial(mover->beforeAfterMat[1]);
    mover->setEnabled(false);
}

// One icon per stack position, drawn unless showProductIngredientHelpers is off (then it
// exists, invisible). A drink-only customer shows only its drink: icons of its hidden product
// would ask for a plate nobody wants.
void CustomerController::buildIngredientIcons() {
    helperIngredients.clear();
    if (isOnlyAskingForDrink) return;
    // Sized up front with empty references, so that index i remains stack position i even when an
    // icon is skipped for want of an anchor.
    helperIngredients.assign(std::size_t(productIngredients), host::ObjectRef());
    host::Object& bubble = need(requestBubble, "requestBubble");
    for (std::size_t i = 0; i < helperIngredients.size(); ++i) {
        std::int32_t id = productIngredientsIDs[i];
        if (i >= helperIngredientDummies.size() || !helperIngredientDummies[i]) {
            host::log::error(customerName + ": helperIngredientDummies has no anchor " + std::to_string(i) + " (" +
                             std::to_string(helperIngredientDummies.size()) + " listed); no icon for position " +
                             std::to_string(i));
            continue;
        }
        // IDs count from 1, so ID 3 uses entry 2. The draw has dropped IDs without a template, so
        // the entry exists and is set.
        host::Object& icon = world().instantiate(*availableIngredients[std::size_t(id) - 1],
                                                 helperIngredientDummies[i]->position(), host::Quat::euler(90, 180, 0));
        icon.setTag(tags::ingIcon);
        icon.setName(names::helperIngredient(int(i)));
        if (auto* mover = icon.get<ProductMover>()) mover->setEnabled(false);  // an icon, not an item
        icon.setParent(&bubble, true);
        if (!showProductIngredientHelpers)
            if (auto* r = icon.get<host::Renderer>()) r->enabled = false;
        helperIngredients[i] = icon.ref();
    }
}
