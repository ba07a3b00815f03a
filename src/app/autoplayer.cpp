#include "app/autoplayer.h"

#include <algorithm>
#include <cmath>

#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "customers/candy_controller.h"
#include "customers/customer_controller.h"
#include "customers/plate_controller.h"
#include "host/pointing.h"
#include "host/play_recorder.h"
#include "kitchen/coffee_maker_controller.h"
#include "kitchen/grill_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"
#include "kitchen/trash_bin_controller.h"
#include "level/level_guide.h"
#include "level/main_game_controller.h"
#include "level/pause_manager.h"

namespace app {
namespace {

namespace kq = kitchen_queries;

// How a finger moves: a few frames from where it pressed to where it lets go, a short rest
// there (so that customers see what it carries, they measure late in each frame), and a frame
// of lifting before the next press.
// More frames than any level at the smallest --delta needs; a cap, so no count overflows.
constexpr long long kMaxPlayFrames = 100'000'000'000;
constexpr int kMoveFrames = 5;
constexpr int kRestFrames = 2;
constexpr int kMaxRestFrames = 75;  // 1.5 s at 50 fps: then it lets go somewhere harmless
constexpr int kLiftFrames = 1;

// A customer with fewer patience units than this gets a candy.
constexpr float kCandyPatience = 6.0f;
// Rough seconds the player needs per stacked item, and the grill's and coffee maker's times.
constexpr float kSecondsPerItem = 0.35f;

host::Vec2 lerp(host::Vec2 a, host::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

template <class T>
T* componentOf(host::Object* o) {
    return o ? o->get<T>() : nullptr;
}

}  // namespace

Autoplayer::Autoplayer(host::World& world) : world_(world), kitchen_(world) {
    summary_.career = MainGameController::gameMode == settings_keys::Career;
}

// --- the frame loop ---------------------------------------------------------------------------

void Autoplayer::playFrame() {
    host::InputState input = nextInput();
    if (recorder_) recorder_->frameStarting(world_.fixedDelta(), input);
    world_.setInput(std::move(input));
    world_.step();
    if (recorder_) recorder_->frameDone();
    observe();
}

const PlaySummary& Autoplayer::play(double maxLevelSeconds) {
    // A paused game stands still in game time; the frame cap ends such a run all the same.
    const double delta = world_.fixedDelta() > 0 ? world_.fixedDelta() : 0.02;
    // Bounded before it becomes a whole number: a long level at a tiny delta must not overflow.
    const double frameCap = std::min(maxLevelSeconds / delta * 2 + 100, double(kMaxPlayFrames));
    const long maxFrames = frameCap > 0 ? long(frameCap) : 0;
    for (long n = 0; n < maxFrames && !levelEnded(); ++n) {
        if (world_.time().timeSinceLevelLoadExact() - levelState.heldSeconds >= maxLevelSeconds) break;
        playFrame();
    }
    return summary_;
}

bool Autoplayer::levelEnded() const { return summary_.career && MainGameController::gameIsFinished; }

void Autoplayer::observe() {
    refreshCustomers();
    leaving_.clear();
    for (const SeenCustomer& seen : customers()) {
        const CustomerController* c = seen.controller;
        if (!c || !c->isLeaving) continue;
        const long id = seen.object->id();
        leaving_.push_back(id);
        if (std::find(countedCustomers_.begin(), countedCustomers_.end(), id) != countedCustomers_.end()) continue;
        if (c->moodIndex == CustomerController::Pleased)
            ++summary_.customersServed;
        else
            ++summary_.customersLeftUnhappy;
    }
    countedCustomers_.swap(leaving_);
    summary_.moneyMade = MainGameController::totalMoneyMade;
    // The level's own clock: the goal card and the guide hold it.
    summary_.secondsPlayed = world_.time().timeSinceLevelLoadExact() - levelState.heldSeconds;
    if (summary_.career) {
        summary_.secondsLeft = MainGameController::gameTime;
        summary_.levelEnded = MainGameController::gameIsFinished;
        summary_.won = summary_.levelEnded && MainGameController::totalMoneyMade >= MainGameController::requiredBalance;
    }
}

// --- the finger ---------------------------------------------------------------------------------

host::InputState Autoplayer::nextInput() {
    refreshCustomers();
    if (!gesture_) decide();
    if (gesture_) return gestureInput(*gesture_);
    return host::pointerResting(pointer_, false);
}

host::InputState Autoplayer::gestureInput(Gesture& g) {
    if (taps_ && g.releasedFrames < 0) return tapsInput(g);
    const int f = g.frame++;
    if (g.releasedFrames >= 0) {  // lifted: rest a frame before the next press
        host::InputState in = host::pointerResting(pointer_, false);
        if (++g.releasedFrames >= kLiftFrames) {
            auto done = std::move(g.done);
            gesture_.reset();
            thinkingUntil_ = world_.time().realtimeSinceStartup() + thinkingTime_;
            if (done) done();
        }
        return in;
    }
    if (f == 0) {
        pointer_ = g.from;
        return host::pointerPressed(pointer_);
    }
    if (f <= kMoveFrames) {
        pointer_ = lerp(g.from, g.to, float(f) / float(kMoveFrames));
        return host::pointerHeld(pointer_);
    }
    pointer_ = g.to;
    ++g.restedAtTarget;
    bool release = g.restedAtTarget > kRestFrames && (!g.mayRelease || g.mayRelease());
    if (!release && !g.givenUp && g.restedAtTarget > kMaxRestFrames) {
        // Waited long enough for a clear moment: let go where nothing is reached.
        g.givenUp = true;
        g.mayRelease = {};
        g.restedAtTarget = 0;
        if (g.giveUp) g.to = g.giveUp();
        pointer_ = g.to;
    }
    if (!release) return host::pointerHeld(pointer_);
    g.releasedFrames = 0;
    return host::pointerReleased(pointer_);
}

// Two taps: down and up where the thing is taken (it is then held), a frame of rest, down and up
// where it goes. The place tapped decides, so nothing waits for customers' closeness.
host::InputState Autoplayer::tapsInput(Gesture& g) {
    switch (g.frame++) {
    case 0: pointer_ = g.from; return host::pointerPressed(pointer_);
    case 1: return host::pointerReleased(pointer_);
    case 2: return host::pointerResting(pointer_, false);
    case 3: pointer_ = g.to; return host::pointerPressed(pointer_);
    default: g.releasedFrames = 0; return host::pointerReleased(pointer_);
    }
}

void Autoplayer::drag(host::Vec2 from, host::Vec2 to, std::function<bool()> mayRelease,
                      std::function<host::Vec2()> giveUp, std::function<void()> done) {
    Gesture g;
    g.from = from;
    g.to = to;
    g.mayRelease = std::move(mayRelease);
    g.giveUp = std::move(giveUp);
    g.done = std::move(done);
    gesture_ = std::move(g);
}

host::Vec2 Autoplayer::screenPointOfWorld(host::Vec3 p) const { return world_.worldToScreenPoint(p); }

host::Vec2 Autoplayer::screenPointOf(const host::Object& o) const { return host::screenPointOf(world_, o); }

// --- deciding -------------------------------------------------------------------------------------

bool Autoplayer::pointerFree() const { return !kq::itemInHand(); }

void Autoplayer::decide() {
    if (MainGameController::gameIsFinished || PauseManager::isPaused || world_.time().timeScale() <= 0) return;
    if (!found_.camera || !pointerFree() || world_.time().realtimeSinceStartup() < thinkingUntil_) return;
    if (followsGuide_ && followGuide()) return;
    // The first that can start a gesture does; the rest wait for the finger to be free again.
    const bool started = giveCandy() || throwAwayBurnt() || serveDrinks(true) || brewCoffee() || workOnProduct() ||
                         serveDrinks(false);
    (void)started;
}

// While the first-level guide runs, the player does what its hint says and nothing else: drags
// from the object the hand starts at to the one it points at, or waits. True while it runs.
bool Autoplayer::followGuide() {
    host::Object* guideObject = world_.find("Guide");
    auto* guide = guideObject ? guideObject->get<LevelGuide>() : nullptr;
    if (!guide || !guide->isRunning()) return false;
    const LevelGuide::Step& step = guide->currentStep();
    host::Object* from = step.from.empty() ? nullptr : world_.find(step.from);
    host::Object* to = step.to.empty() ? nullptr : world_.find(step.to);
    if (!from || !to) return true;  // a waiting step, or the customer is not seated yet
    ++summary_.guideStepsFollowed;
    if (auto* customer = to->get<CustomerController>()) {
        host::ObjectRef who = customer->object().ref();
        const bool plate = from->get<PlateController>() != nullptr;
        drag(screenPointOf(*from), screenPointOfWorld(to->position()), [this, who, plate] {
            auto* target = componentOf<CustomerController>(who.getOrNull());
            return target && reachesOnly(*target, plate ? &CustomerController::isCloseEnoughToDelivery
                                                         : &CustomerController::isCloseEnoughToSideRequest);
        });
    } else {
        drag(screenPointOf(*from), screenPointOfWorld(to->position()));
    }
    return true;
}

// Customers come and go, and items land on the grill and in the coffee maker, only inside a world
// step, so the waiting list is made once a frame (after the step, and again before the next input
// only if the world changed in between), the look at the grill's and the coffee maker's children
// at most once, and every question in between reads this frame's answers. The tag searches behind the lists run again
// only when the world says their answers may have changed.
void Autoplayer::refreshCustomers() const {
    const long frame = world_.time().frameCount();
    const std::uint64_t version = world_.searchVersion();
    if (frame == customersFrame_ && foundVersion_ == version) return;
    customersFrame_ = frame;
    if (foundVersion_ != version) findAgain();
    waiting_.clear();
    for (const SeenCustomer& seen : customers_)
        if (seen.controller && kq::isWaiting(*seen.controller)) waiting_.push_back(seen.controller);
    // By patience, least first, equals in creation order (a stable insertion sort: a handful of
    // customers, and no buffer to allocate).
    for (std::size_t i = 1; i < waiting_.size(); ++i) {
        CustomerController* c = waiting_[i];
        std::size_t j = i;
        for (; j > 0 && c->currentCustomerPatience < waiting_[j - 1]->currentCustomerPatience; --j)
            waiting_[j] = waiting_[j - 1];
        waiting_[j] = c;
    }
    grillItem_.reset();
    coffeeMakerItem_.reset();
}

void Autoplayer::findAgain() const {
    foundVersion_ = world_.searchVersion();
    if (kitchen_.outlived()) kitchen_ = kitchen_queries::KitchenFixtures(world_);
    customers_.clear();
    for (host::Object* o : world_.findAllWithTag(tags::customer)) customers_.push_back({o, o->get<CustomerController>()});
    Found f;
    f.plate = kitchen_.plate();
    f.grill = kitchen_.grill();
    f.coffeeMaker = kitchen_.coffeeMaker();
    f.trashBin = kitchen_.trashBin();
    f.plateController = componentOf<PlateController>(f.plate);
    f.grillController = componentOf<GrillController>(f.grill);
    f.coffeeMakerController = componentOf<CoffeeMakerController>(f.coffeeMaker);
    f.trashBinController = componentOf<TrashBinController>(f.trashBin);
    f.candyJar = componentOf<CandyController>(kitchen_.candyJar());
    f.camera = world_.mainCamera() != nullptr;
    found_ = f;
}

const std::vector<Autoplayer::SeenCustomer>& Autoplayer::customers() const { return customers_; }

const std::vector<CustomerController*>& Autoplayer::waitingCustomers() const { return waiting_; }

bool Autoplayer::reachesOnly(const CustomerController& customer, bool CustomerController::*flag) const {
    const CustomerController* last = nullptr;
    for (const SeenCustomer& seen : customers())
        if (const CustomerController* c = seen.controller; c && c->*flag) last = c;
    return last == &customer;
}

host::Object* Autoplayer::grillItem() const {
    if (!grillItem_) grillItem_ = kq::itemOnGrill(found_.grill);
    return *grillItem_;
}

host::Object* Autoplayer::coffeeMakerItem() const {
    if (!coffeeMakerItem_) coffeeMakerItem_ = kq::itemInCoffeeMaker(found_.coffeeMaker);
    return *coffeeMakerItem_;
}

// --- candy ------------------------------------------------------------------------------------------

bool Autoplayer::giveCandy() {
    CandyController* jar = found_.candyJar;
    if (!jar || !MainGameController::canUseCandy || CandyController::availableCandy < 1 || !jar->canCreate) return false;
    for (CustomerController* c : waitingCustomers()) {
        if (c->currentCustomerPatience >= kCandyPatience) break;  // sorted: nobody else is short
        if (!kq::wantsProduct(*c) && !kq::wantsDrink(*c)) continue;
        host::ObjectRef who = c->object().ref();
        host::ObjectRef jarObject = jar->object().ref();
        const int stock = CandyController::availableCandy;
        drag(
            screenPointOf(jar->object()), screenPointOfWorld(c->object().position()),
            [this, who] {
                auto* target = componentOf<CustomerController>(who.getOrNull());
                return target && reachesOnly(*target, &CustomerController::isCloseEnoughToCandy);
            },
            [this, jarObject] { return jarObject ? screenPointOf(*jarObject) : pointer_; },
            [this, stock] {
                if (CandyController::availableCandy < stock) ++summary_.candiesGiven;
            });
        return true;
    }
    return false;
}

// --- the grill --------------------------------------------------------------------------------------

bool Autoplayer::throwAwayBurnt() {
    host::Object* item = grillItem();
    host::Object* bin = found_.trashBin;
    if (!item || !bin || !kq::isBurnt(*item) || MainGameController::deliveryQueueIsFull) return false;
    drag(screenPointOf(*item), screenPointOf(*bin), {}, {}, [this] {
        if (!grillItem()) ++summary_.burntThrownAway;
    });
    return true;
}

// --- drinks -------------------------------------------------------------------------------------------

bool Autoplayer::serveDrinks(bool onlyToThoseWaitingForNothingElse) {
    host::Object* prepared = coffeeMakerItem();
    auto* preparedMover = componentOf<SideRequestMover>(prepared);
    const bool preparedReady = preparedMover && kq::isWaitingToBeTaken(*prepared);
    for (CustomerController* c : waitingCustomers()) {
        if (!kq::wantsDrink(*c) || (onlyToThoseWaitingForNothingElse && kq::wantsProduct(*c))) continue;
        const int id = kq::drinkWanted(*c);
        SideRequestsController* source = kitchen_.drinkSource(id);
        if (!source) continue;
        host::Vec2 from;
        host::Vec2 away;
        if (!source->needsProcess) {
            if (!source->canCreate) continue;
            from = screenPointOf(source->object());
            away = from;
        } else {
            if (!preparedReady || preparedMover->sideReqID != id) continue;
            from = screenPointOf(*prepared);
            away = screenPointOf(source->object());
        }
        host::ObjectRef who = c->object().ref();
        drag(
            from, screenPointOfWorld(c->object().position()),
            [this, who] {
                auto* target = componentOf<CustomerController>(who.getOrNull());
                return target && reachesOnly(*target, &CustomerController::isCloseEnoughToSideRequest);
            },
            [away] { return away; });
        return true;
    }
    return false;
}

bool Autoplayer::brewCoffee() {
    CoffeeMakerController* machine = found_.coffeeMakerController;
    if (!machine || !machine->isEmpty || coffeeMakerItem()) return false;
    for (CustomerController* c : waitingCustomers()) {
        if (!kq::wantsDrink(*c)) continue;
        SideRequestsController* source = kitchen_.drinkSource(kq::drinkWanted(*c));
        if (!source || !source->needsProcess || !source->canCreate) continue;
        drag(screenPointOf(source->object()), screenPointOfWorld(machine->object().position()));
        return true;
    }
    return false;
}

// --- the product ------------------------------------------------------------------------------------

// The customer whose stack is on the plate: the one chosen before while it still waits for
// exactly this stack, else the most impatient one that has time left for it.
CustomerController* Autoplayer::chooseProductCustomer(const std::vector<std::int32_t>& onPlate) {
    auto fits = [&](const CustomerController* c) {
        return c && kq::isWaiting(*c) && kq::wantsProduct(*c) && kq::stackFits(c->productIngredientsIDs, onPlate);
    };
    if (auto* current = componentOf<CustomerController>(productCustomer_.getOrNull()); fits(current)) return current;
    CustomerController* chosen = nullptr;
    CustomerController* anyFitting = nullptr;
    for (CustomerController* c : waitingCustomers()) {
        if (!fits(c)) continue;
        if (!anyFitting) anyFitting = c;
        float needed = 0;
        for (std::size_t i = onPlate.size(); i < c->productIngredientsIDs.size(); ++i) {
            IngredientsController* s = kitchen_.ingredientSource(c->productIngredientsIDs[i]);
            needed += kSecondsPerItem + (s && s->needsProcess ? GrillController::grillTimer : 0.0f);
        }
        if (c->currentCustomerPatience > needed + 1.0f) {
            chosen = c;
            break;
        }
    }
    if (!chosen) chosen = anyFitting;
    productCustomer_ = chosen ? chosen->object().ref() : host::ObjectRef();
    return chosen;
}

bool Autoplayer::workOnProduct() {
    const std::vector<std::int32_t>& onPlate = kq::plateStack();
    host::Object* plate = found_.plate;
    PlateController* plateController = found_.plateController;
    if (!plate || !plateController) return false;
    CustomerController* customer = chooseProductCustomer(onPlate);

    if (!customer) {
        // Nobody wants this stack any more: into the bin with it, at a cost.
        host::Object* bin = found_.trashBin;
        TrashBinController* binController = found_.trashBinController;
        if (onPlate.empty() || !binController || !PlateController::canDeliverOrder) return false;
        host::ObjectRef binRef = bin->ref();
        host::Vec2 rest = screenPointOfWorld(plateController->initialPosition);
        drag(
            screenPointOf(*plate), screenPointOf(*bin),
            [binRef] {
                auto* b = componentOf<TrashBinController>(binRef.getOrNull());
                return b && b->isCloseEnoughToTrashbin;
            },
            [rest] { return rest; },
            [this] {
                if (MainGameController::deliveryQueueItems == 0) ++summary_.platesThrownAway;
            });
        return true;
    }

    const std::vector<std::int32_t>& order = customer->productIngredientsIDs;
    if (onPlate.size() == order.size()) {
        if (!PlateController::canDeliverOrder) return false;
        host::ObjectRef who = customer->object().ref();
        host::Vec2 rest = screenPointOfWorld(plateController->initialPosition);
        drag(
            screenPointOf(*plate), screenPointOfWorld(customer->object().position()),
            [this, who] {
                auto* target = componentOf<CustomerController>(who.getOrNull());
                return target && reachesOnly(*target, &CustomerController::isCloseEnoughToDelivery);
            },
            [rest] { return rest; });
        return true;
    }

    const int next = order[onPlate.size()];
    const host::Vec2 plateAt = screenPointOfWorld(plate->position());
    host::Object* onGrill = grillItem();
    auto* grillMover = componentOf<ProductMover>(onGrill);
    const bool cooked = grillMover && kq::isCooked(*onGrill);

    // A cooked item whose turn it is comes onto the plate.
    if (cooked && grillMover->factoryID == next && !MainGameController::deliveryQueueIsFull) {
        drag(screenPointOf(*onGrill), plateAt);
        return true;
    }
    // The first raw item still to come goes onto the grill ahead of its turn.
    host::Object* grillObject = found_.grill;
    GrillController* grill = found_.grillController;
    for (std::size_t i = onPlate.size(); i < order.size(); ++i) {
        IngredientsController* s = kitchen_.ingredientSource(order[i]);
        if (!s || !s->needsProcess) continue;
        if (grill && grill->isEmpty && !onGrill && s->canCreate) {
            drag(screenPointOf(s->object()), screenPointOfWorld(grillObject->position()));
            return true;
        }
        break;
    }
    // A ready item whose turn it is goes straight onto the plate.
    IngredientsController* source = kitchen_.ingredientSource(next);
    if (source && !source->needsProcess && source->canCreate && !MainGameController::deliveryQueueIsFull) {
        drag(screenPointOf(source->object()), plateAt);
        return true;
    }
    return false;  // waiting for the grill or a source's cool-down
}

}  // namespace app
