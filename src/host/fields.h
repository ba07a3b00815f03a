// One registry of component classes and their fields. Each class declares its fields once, in
// declaration order, and everything else follows from that list: the scene loader fills them
// from files (checking types), cloning copies them (remapping references that point inside the
// cloned tree), and tools print them by name. What a level designer sets is declared with
// field() (classWide() for a class-wide value); what the game sets while it runs with state()
// (classWideState()), which scene files cannot set.
//
//   void MainGameController::describe(host::Fields<MainGameController>& f) {
//       f.classWideState("gameMode", &gameMode);
//       f.field("freeplayGoalBallance", &MainGameController::freeplayGoalBallance);
//       f.field("customers", &MainGameController::customers);
//       f.state("remainingTime", &MainGameController::remainingTime);
//   }
//   registry.add<MainGameController>("MainGameController");
//
// Supported field types: bool, int (any integral), float, double, std::string, Vec2, Vec3,
// Color, enums (stored as ints), ObjectRef (an object path, or a template file ending in
// ".json"), Ref<T> for a component T (path of the object carrying it), TextureRef, AudioClipRef,
// FontRef, MaterialRef (asset paths), and std::vector of any of these; Ray and RaycastHit are
// printed but refused in scene files (runtime state).
#pragma once

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/assets.h"
#include "host/behaviour.h"
#include "host/component.h"
#include "host/math.h"
#include "host/object.h"
#include "host/physics.h"
#include "host/ref.h"

namespace host {

// Scene values arrive as JSON (host/json.h), but only the loader and the codecs' out-of-line
// parts read it: game code that includes this header sees the name, not the reader.
class JsonValue;
using Json = JsonValue;

// A field value that does not fit its declaration; the loader adds file, object and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How the loader resolves what a field refers to. Implemented by the scene loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual ObjectRef objectAt(const std::string& path) = 0;      // throws FieldError
    virtual ObjectRef templateAt(const std::string& file) = 0;    // throws FieldError
    virtual Assets& assets() = 0;
};

// Source object -> its clone, for remapping references while cloning a tree.
using CloneMap = std::map<const Object*, Object*>;

// --- codecs: one per field type ---------------------------------------------------------------
std::string formatFloat(double v);  // shortest form that reads back the same: 0.35, 15, -1.5

// The JSON reading the codec templates share, in fields.cpp. Each throws FieldError naming what
// it expected and what it got.
namespace fieldjson {
long long integer(const Json& j, const char* what);    // what: "an integer", "an integer (enum value)"
double number(const Json& j);
std::size_t listSize(const Json& j);                    // j must be a list
const Json& listEntry(const Json& j, std::size_t i);
std::optional<std::string> assetPath(const Json& j);   // nullopt for null
}  // namespace fieldjson

template <class M, class = void>
struct FieldCodec;

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void load(M& out, const Json& j, LoadContext&) { out = static_cast<M>(fieldjson::integer(j, "an integer")); }
    static std::string print(const M& v) { return std::to_string(v); }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<bool> {
    static void load(bool& out, const Json& j, LoadContext&);
    static std::string print(const bool& v) { return v ? "true" : "false"; }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void load(M& out, const Json& j, LoadContext&) { out = static_cast<M>(fieldjson::number(j)); }
    static std::string print(const M& v) { return formatFloat(v); }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void load(M& out, const Json& j, LoadContext&) {
        out = static_cast<M>(fieldjson::integer(j, "an integer (enum value)"));
    }
    static std::string print(const M& v) { return std::to_string(static_cast<long long>(v)); }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<std::string> {
    static void load(std::string& out, const Json& j, LoadContext&);
    static std::string print(const std::string& v) { return v; }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vec2> {
    static void load(Vec2& out, const Json& j, LoadContext&);
    static std::string print(const Vec2& v);
    static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
    static void load(Vec3& out, const Json& j, LoadContext&);
    static std::string print(const Vec3& v);
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Color> {
    static void load(Color& out, const Json& j, LoadContext&);
    static std::string print(const Color& v);
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<ObjectRef> {
    static void load(ObjectRef& out, const Json& j, LoadContext& ctx);
    static std::string print(const ObjectRef& v);
    static void copy(const ObjectRef& s, ObjectRef& d, const CloneMap& map);
};

// Index of a component within its object, to find the matching one on a clone.
int componentIndex(const Component& c);
Component* componentAtIndex(const Object& o, int index);

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void load(Ref<T>& out, const Json& j, LoadContext& ctx) {
        ObjectRef o;
        FieldCodec<ObjectRef>::load(o, j, ctx);
        if (!o) {
            out = {};
            return;
        }
        T* c = o->get<T>();
        if (!c) throw FieldError("object '" + o->path() + "' has no component " + className(typeid(T)));
        out = refTo(*c);
    }
    static std::string print(const Ref<T>& v) { return v ? v->object().name() : "null"; }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
        d = s;
        T* c = s.getOrNull();
        if (!c) return;
        auto it = map.find(&c->object());
        if (it == map.end()) return;
        auto* mapped = dynamic_cast<T*>(componentAtIndex(*it->second, componentIndex(*c)));
        if (mapped) d = refTo(*mapped);
    }
};

#define HOST_ASSET_CODEC(Type, loader)                                                              \
    template <>                                                                                     \
    struct FieldCodec<std::shared_ptr<Type>> {                                                      \
        static void load(std::shared_ptr<Type>& out, const Json& j, LoadContext& ctx) {             \
            auto path = fieldjson::assetPath(j);                                                    \
            out = path ? ctx.assets().loader(*path) : nullptr;                                      \
        }                                                                                           \
        static std::string print(const std::shared_ptr<Type>& v) { return v ? v->path : "null"; }  \
        static void copy(const std::shared_ptr<Type>& s, std::shared_ptr<Type>& d, const CloneMap&) { d = s; } \
    };
HOST_ASSET_CODEC(Texture, texture)
HOST_ASSET_CODEC(AudioClip, audioClip)
HOST_ASSET_CODEC(Font, font)
#undef HOST_ASSET_CODEC
template <>
struct FieldCodec<MaterialRef> {
    static void load(MaterialRef& out, const Json& j, LoadContext& ctx);
    static std::string print(const MaterialRef& v) { return v ? v->name : "null"; }
    static void copy(const MaterialRef& s, MaterialRef& d, const CloneMap&) { d = s; }
};

// The ray and hit of a behaviour's last raycast: runtime state that tools print but scene files
// never set (the hit's object pointer is only valid for one step, so only point and distance
// are printed and a clone starts with no hit).
template <>
struct FieldCodec<Ray> {
    static void load(Ray&, const Json&, LoadContext&) { throw FieldError("is set while the game runs, not in scene files"); }
    static std::string print(const Ray& v) {
        return FieldCodec<Vec3>::print(v.origin) + " -> " + FieldCodec<Vec3>::print(v.direction);
    }
    static void copy(const Ray& s, Ray& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<RaycastHit> {
    static void load(RaycastHit&, const Json&, LoadContext&) {
        throw FieldError("is set while the game runs, not in scene files");
    }
    static std::string print(const RaycastHit& v) {
        return v ? "hit at " + FieldCodec<Vec3>::print(v.point) + ", distance " + formatFloat(v.distance) : "none";
    }
    static void copy(const RaycastHit&, RaycastHit& d, const CloneMap&) { d = {}; }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void load(std::vector<E>& out, const Json& j, LoadContext& ctx) {
        std::vector<E> result(fieldjson::listSize(j));
        for (std::size_t i = 0; i < result.size(); ++i) {
            try {
                E e{};  // vector<bool> hands out proxies: load into a value
                FieldCodec<E>::load(e, fieldjson::listEntry(j, i), ctx);
                result[i] = std::move(e);
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(result);
    }
    static std::string print(const std::vector<E>& v) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            E e = v[i];
            s += FieldCodec<E>::print(e);
        }
        return s + "]";
    }
    static void copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& map) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            E e = s[i];  // vector<bool> proxies: go through a value
            FieldCodec<E>::copy(s[i], e, map);
            d[i] = e;
        }
    }
};

// --- field descriptions -----------------------------------------------------------------------
struct FieldInfo {
    std::string name;
    bool classWide = false;
    // Runtime state (declared with state()/classWideState()): printed and cloned like any field,
    // but never offered to scene files; a file that sets it is refused.
    bool runtime = false;
    // For class-wide fields the component argument is ignored (may be null).
    std::function<void(Component*, const Json&, LoadContext&)> load;
    std::function<std::string(const Component*)> print;
    std::function<void(const Component& src, Component& dst, const CloneMap&)> copy;  // instance fields
};

struct ComponentClass {
    std::string name;
    bool isBehaviour = false;
    std::function<std::unique_ptr<Component>()> create;
    // Copies a component for a clone; references are remapped through the map.
    std::function<std::unique_ptr<Component>(const Component&, const CloneMap&)> clone;
    std::vector<FieldInfo> fields;

    const FieldInfo* field(std::string_view fieldName) const;
};

// The loaders, printers and copiers of one field, by the field's type alone: a member is
// reached from the component through a pointer to a member of Component (converted from the
// declaring class's), so every class that declares an int field shares one set of them (a set
// per class and field type would multiply the program's size by its number of classes).
namespace fieldaccess {
template <class M>
FieldInfo member(std::string name, M Component::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.load = [member](Component* c, const Json& j, LoadContext& ctx) { FieldCodec<M>::load(c->*member, j, ctx); };
    f.print = [member](const Component* c) { return FieldCodec<M>::print(c->*member); };
    f.copy = [member](const Component& s, Component& d, const CloneMap& map) {
        FieldCodec<M>::copy(s.*member, d.*member, map);
    };
    return f;
}

template <class M>
FieldInfo classWide(std::string name, M* variable) {
    FieldInfo f;
    f.name = std::move(name);
    f.classWide = true;
    f.load = [variable](Component*, const Json& j, LoadContext& ctx) { FieldCodec<M>::load(*variable, j, ctx); };
    f.print = [variable](const Component*) { return FieldCodec<M>::print(*variable); };
    return f;
}
}  // namespace fieldaccess

template <class T>
class Fields {
public:
    explicit Fields(ComponentClass& cls) : cls_(cls) {}

    template <class M, class Owner>
        requires std::is_base_of_v<Owner, T>
    Fields& field(std::string name, M Owner::*member) {
        // Only ever applied to a T (the loader, printer and copier get T's components).
        auto ofComponent = static_cast<M Component::*>(static_cast<M T::*>(member));
        cls_.fields.push_back(fieldaccess::member(std::move(name), ofComponent));
        return *this;
    }

    template <class M>
    Fields& classWide(std::string name, M* variable) {
        cls_.fields.push_back(fieldaccess::classWide(std::move(name), variable));
        return *this;
    }

    // What the game sets while it runs (a flag, a counter, the last raycast, an object found by
    // tag): tools print it and clones copy it, but a scene file cannot set it. Fields a level
    // designer edits are declared with field().
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, T>
    Fields& state(std::string name, M Owner::*member) {
        field(std::move(name), member);
        cls_.fields.back().runtime = true;
        return *this;
    }
    template <class M>
    Fields& classWideState(std::string name, M* variable) {
        classWide(std::move(name), variable);
        cls_.fields.back().runtime = true;
        return *this;
    }

    // A value reached through accessors rather than a member (data components use this).
    template <class M>
    Fields& property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.load = [set](Component* c, const Json& j, LoadContext& ctx) {
            M v{};
            FieldCodec<M>::load(v, j, ctx);
            set(*static_cast<T*>(c), std::move(v));
        };
        f.print = [get](const Component* c) { return FieldCodec<M>::print(get(*static_cast<const T*>(c))); };
        // Properties of data components are carried by the component's own copy.
        cls_.fields.push_back(std::move(f));
        return *this;
    }

private:
    ComponentClass& cls_;
};


class ComponentRegistry {
public:
    // The registry every program uses; the host's data components are always in it.
    static ComponentRegistry& global();

    // T provides `static void describe(host::Fields<T>&)`. Behaviours are cloned by creating a
    // fresh instance and copying the declared fields; data components by their copy constructor.
    template <class T>
    void add(std::string name) {
        ComponentClass cls;
        cls.name = name;
        cls.isBehaviour = std::is_base_of_v<Behaviour, T>;
        const std::string* kept = &keptName(name);
        cls.create = [kept] {
            auto c = std::make_unique<T>();
            if constexpr (std::is_base_of_v<Behaviour, T>) c->template noteOwnSteps<T>();
            setTypeName(*c, kept);
            return std::unique_ptr<Component>(std::move(c));
        };
        Fields<T> fields(cls);
        T::describe(fields);
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            cls.clone = cloneByFields(cls);
        } else {
            cls.clone = [kept](const Component& src, const CloneMap&) {
                auto c = std::make_unique<T>(static_cast<const T&>(src));
                setTypeName(*c, kept);
                return std::unique_ptr<Component>(std::move(c));
            };
        }
        put(std::move(cls), typeid(T));
    }

    const ComponentClass* find(std::string_view name) const;
    // The registered name of a component's class, or "" when it is not registered.
    std::string nameOf(const Component& c) const;
    const ComponentClass& classOf(const Component& c) const;  // throws if unregistered
    std::vector<std::string> names() const;
    // The one copy of a class name that components of the class point at (Component::typeName):
    // kept for the whole run, at the same place.
    static const std::string& keptName(const std::string& name);

private:
    static void setTypeName(Component& c, const std::string* keptName);
    // A fresh instance of the class with its enabled flag and declared fields copied.
    static std::function<std::unique_ptr<Component>(const Component&, const CloneMap&)> cloneByFields(const ComponentClass& cls);
    void put(ComponentClass cls, const std::type_info& type);
    std::vector<ComponentClass> classes_;
    std::map<std::string, std::string> namesByType_;  // type_info::name() -> registered name
    friend std::string className(const std::type_info& type);
};

}  // namespace host
