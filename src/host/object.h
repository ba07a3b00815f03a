// Scene objects: name, tag, active flags, a transform in a parent/child tree, and components.
// Objects are owned by the World; game code holds them through ObjectRef (weak) or uses a
// plain Object& only for the duration of one step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "host/component.h"
#include "host/component_list.h"
#include "host/math.h"
#include "host/ref.h"

namespace host {

class World;
class Behaviour;

class alignas(64) Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    long id() const { return id_; }  // creation order, unique in a run

    // --- name, tag, activity --------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    // Active and every ancestor active. Inactive objects take no steps and are never found.
    bool activeInHierarchy() const {
        for (const Object* o = this; o; o = o->parent_)
            if (!o->active_) return false;
        return true;
    }
    // Activation runs pending creation steps and enable steps of the subtree; deactivation
    // runs disable steps and ends the stepped tasks of the subtree's behaviours.
    void setActive(bool active);

    // Marked for removal at the end of this frame (see World::destroy).
    bool isDestroyed() const { return !life_->alive || destroyRequested_; }

    // --- hierarchy --------------------------------------------------------------------------
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* findChild(std::string_view name) const;  // direct child by exact name
    // Path relative to this object, "Child/Grandchild".
    Object* findDescendant(std::string_view path) const;
    std::string path() const;  // "Root/Child/This"
    // Reparents; by default keeps the world position, rotation and (as far as possible) scale.
    void setParent(Object* parent, bool keepWorld = true);

    // --- transform ----------------------------------------------------------------------------
    // The world position, rotation and scale are read far more often than anything moves (every
    // customer measures its distance to the plate each frame), so each is kept once computed, until
    // this object or one of its ancestors moves or is re-parented. A kept value is the very number
    // that walking the parents gives: reading it can never change what the game does.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }

    Vec3 position() const {  // world position
        if (!(kept_ & kKeptPosition)) keepPosition();
        return worldPosition_;
    }
    void setPosition(Vec3 world);
    Quat rotation() const {  // world rotation
        if (!(kept_ & kKeptRotation)) keepRotation();
        return worldRotation_;
    }
    void setRotation(Quat world);
    Vec3 lossyScale() const {  // world scale, ignoring shear
        if (!(kept_ & kKeptScale)) keepScale();
        return worldScale_;
    }
    // Changes each time this object's world placement may have changed since it was last read
    // (by position(), rotation() or lossyScale()): what is worked out from the placement, such
    // as a collider's world bounds, can be kept until it does.
    std::uint32_t placementVersion() const { return placementVersion_; }
    Vec3 transformPoint(Vec3 local) const;        // local -> world
    Vec3 inverseTransformPoint(Vec3 world) const; // world -> local

    // --- components ---------------------------------------------------------------------------
    // The first component that is a T. Asked many times a frame (drawing, picking, game rules),
    // so each component's class is asked "is it a T?" once per run, not by a cast every time.
    template <class T>
    T* get() const {
        for (auto& c : components_) {
            Component* p = c.get();
            const std::type_info& type = typeid(*p);
            // Addresses, not names: comparing type_info by value compares the names' strings.
            if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
                if (&type == &typeid(T)) return static_cast<T*>(p);
            if (IsA<T>::check(type, p)) return dynamic_cast<T*>(p);
        }
        return nullptr;
    }
    // Like get(), but a missing component is an error naming the object and the type.
    template <class T>
    T& require() const {
        if (auto* t = get<T>()) return *t;
        throwMissingComponent(typeid(T));
    }
    template <class T>
    Ref<T> getRef() const {
        T* t = get<T>();
        return t ? Ref<T>(life_, t) : Ref<T>();
    }
    // Adds a data component or behaviour. A behaviour's creation step runs inside this call
    // when the object is active in the hierarchy (otherwise on first activation).
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        if constexpr (std::is_base_of_v<Behaviour, T>) ref.template noteOwnSteps<T>();  // its own frame steps
        attach(std::move(owned));
        return ref;
    }
    Component* findComponent(std::string_view typeName) const;  // by registered class name
    const ComponentList& components() const { return components_; }

    ObjectRef ref() const { return ObjectRef(life_, const_cast<Object*>(this)); }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

    // Attaches an already-built component (used by the loader and by cloning).
    void attach(std::unique_ptr<Component> component);

private:
    friend class World;
    // Per thread, which component classes met so far are a T (a few classes per T).
    template <class T>
    struct IsA {
        static bool check(const std::type_info& type, Component* sample) {
            thread_local std::vector<std::pair<const std::type_info*, bool>> known;
            for (auto& [t, is] : known)
                if (t == &type) return is;
            bool is = dynamic_cast<T*>(sample) != nullptr;
            known.emplace_back(&type, is);
            return is;
        }
    };
    [[noreturn]] void throwMissingComponent(const std::type_info& type) const;
    void detachFromParent();
    // The local transform changed or the parent did: what this subtree keeps of its world
    // transform is out of date. An object keeps nothing unless its parent keeps something and
    // knows that a child does (each keep* asks the parent first and tells it), so forgetting
    // stops at the first object that keeps nothing, and visits children only when one keeps.
    void moved() {
        if (kept_) forgetWorldTransform();
    }
    void forgetWorldTransform();
    void keepPosition() const;
    void keepRotation() const;
    void keepScale() const;
    void tellParentAChildKeeps() const {
        if (parent_) parent_->kept_ |= kAChildKeeps;
    }
    static constexpr std::uint8_t kKeptPosition = 1, kKeptRotation = 2, kKeptScale = 4, kAChildKeeps = 8;

    // Laid out by how often a frame reads each part: a scene of a thousand customers is a great
    // many objects, so what one frame touches of each should fill as few cache lines as it can.
    // The first line holds what every phase and every component look-up reads (activity, the
    // parent, the components, the world), the second the kept world transform and the children
    // that forgetting it visits, the third the local transform; names, tag and the rest follow.
    bool active_ = true;
    bool destroyRequested_ = false;
    mutable std::uint8_t kept_ = 0;  // which of the world values below are current
    // Two rarely written flags in one byte: a byte more here would push the names into a fifth line.
    bool isPrototype_ : 1 = false;  // a loaded template: never stepped, never found
    bool keptAcrossLoads_ : 1 = false;
    std::uint32_t placementVersion_ = 0;
    Object* parent_ = nullptr;
    ComponentList components_;
    World* world_;

    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1, 1, 1};
    std::vector<Object*> children_;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    long id_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::shared_ptr<ObjectLife> life_;
};

// A weak reference to a component of a live object.
template <class T>
Ref<T> refTo(T& component) {
    return Ref<T>(component.object().life(), &component);
}

}  // namespace host
