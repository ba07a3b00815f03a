/*
 * Implements the object tree: activity, name paths, reparenting, world transforms and component
 * attachment. World values are worked out through the parents on first read and flagged in kept_;
 * a move or a new parent clears the flags down the subtree as far as something is kept. Changes
 * that alter who is active are found by comparing activeInHierarchy() before and after, then
 * reported to the World. The shared life record outlives the object, so weak references can tell
 * that it is gone.
 */
#include "host/object.h"

#include <algorithm>

#include "host/behaviour.h"
#include "host/fields.h"
#include "host/world.h"

namespace host {

Object::Object(World& world, std::string name)
    : world_(&world), id_(world.nextObjectId_++), name_(std::move(name)), life_(std::make_shared<ObjectLife>()) {
    life_->object = this;
}

Object::~Object() { life_->alive = false; }

void Object::setTag(std::string tag) {
    if (tag != tag_) world_->retag(*this, std::move(tag));
}

// Under an inactive parent the flag changes but the effective state does not, so the World hears
// nothing. Prototypes still raise the version but run no activation steps.
void Object::setActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was != now) ++world_->structureVersion_;  // the frame loop's list holds who is active
    if (was != now && !isPrototype_) world_->onActivationChanged(*this, now);
}

Object* Object::findChild(std::string_view name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Empty and "." parts are skipped, so "A//./B" means "A/B", and an empty path gives this object.
// Each part takes the first child of that name without backtracking: if the first "A" lacks "B", a
// second "A" is not tried.
Object* Object::findDescendant(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        if (part != "." && !part.empty()) {
            at = at->findChild(part);
            if (!at) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void Object::detachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    // A cycle would make the parent walks endless.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot make '" + path() + "' a child of its own descendant");
    bool wasActive = activeInHierarchy();
    // Read before detaching, because these values are composed through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    moved();
    if (keepWorld) {
        Quat parentRot = parent ? parent->rotation() : Quat{};
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        localRotation_ = parentRot.inverse() * worldRot;
        // World scale 6 under a parent scale of 2 gives local scale 3. A zero parent scale has no
        // inverse, so the world value is taken as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)};
        setPosition(worldPos);  // forgets what the two lines above made stale
    }
    bool nowActive = activeInHierarchy();
    // Steps follow creation order, not parents: only who is active matters to the frame loop.
    if (wasActive != nowActive) ++world_->structureVersion_;
    if (wasActive != nowActive && !isPrototype_) world_->onActivationChanged(*this, nowActive);
}

// Scales, rotates, then translates, one level at a time. Unrotated, x = 1 with scale 2 and
// position 5 gives 7; a parent with scale 3 and position 1 makes it 22.
Vec3 Object::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_.rotate(Vec3::scale(localScale_, local));
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint from the root down: 22 becomes (22 - 1) / 3 = 7, then (7 - 5) / 2 = 1. An
// axis scaled to zero yields 0.
Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse().rotate(inParent - localPosition_);
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {div(unrotated.x, localScale_.x), div(unrotated.y, localScale_.y), div(unrotated.z, localScale_.z)};
}

void Object::keepPosition() const {
    if (parent_) {
        (void)parent_->rotation();  // the parent keeps something, so moving it reaches this one
        // Point by point through each ancestor, as transformPoint does: a position composed from
        // the parent's world values would round differently.
        worldPosition_ = parent_->transformPoint(localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    kept_ |= kKeptPosition;
    tellParentAChildKeeps();
}

void Object::keepRotation() const {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    kept_ |= kKeptRotation;
    tellParentAChildKeeps();
}

void Object::keepScale() const {
    worldScale_ = parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
    kept_ |= kKeptScale;
    tellParentAChildKeeps();
}

void Object::forgetWorldTransform() {
    // Saved before the flags are cleared, since it decides whether the children are visited. Two
    // moves with no read between them raise the version once.
    const bool aChildKeeps = kept_ & kAChildKeeps;
    kept_ = 0;
    ++placementVersion_;
    if (aChildKeeps)
        for (Object* c : children_) c->moved();
}

void Object::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    moved();
}

void Object::setRotation(Quat world) {
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
    moved();
}

Component* Object::findComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // typeName_ is a pointer, so it is given the address of the registry's kept string.
    if (c.typeName_->empty()) c.typeName_ = &ComponentRegistry::keptName(ComponentRegistry::global().nameOf(c));
    // Stored before the World is told, so a creation step run from onAttached can already find the
    // component through get().
    components_.push_back(std::move(component));
    world_->onAttached(*this, c);
}

void Object::throwMissingComponent(const std::type_info& type) const {
    throw MissingReference("object '" + path() + "' has no component " + className(type));
}

// Needs object_, which Object::attach sets, so it cannot be called from a component's constructor.
World& Component::world() const { return object_->world(); }

const std::string& Component::noName() {
    static const std::string none;
    return none;
}

}  // namespace host
