/*
 * Turns JSON values into typed component fields and back into text, and keeps the table of
 * component classes that loading and cloning work from. The codecs check a value's type before
 * they assign it and throw FieldError on a mismatch; references are looked up through the
 * LoadContext. The registry holds two tables that put() fills together: the class entries,
 * searched by name, and a map from C++ type to registered name. A clone made from fields is a
 * fresh instance into which each field's copier writes, with references into the cloned tree
 * redirected through the CloneMap.
 */
#include "host/fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "host/components.h"
#include "host/json.h"

namespace host {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace {
// The web build's libc++ (Emscripten 3.1.6) has no floating-point to_chars. The same rule by
// hand: the fewest digits that read back as the same float, in plain or exponent form,
// whichever is shorter (plain on a tie).
std::string shortestFloat(float f) {
    // Adds one digit at a time until the text reads back as f. For 0.35f the exponent form stops
    // at 3.5e-01 and the plain form at 0.35, so the plain one wins with 4 characters against 7.
    auto shortest = [f](const char* format, int from, int to) {
        std::array<char, 64> buf{};
        for (int digits = from; digits <= to; ++digits) {
            std::snprintf(buf.data(), buf.size(), format, digits, double(f));
            if (std::strtof(buf.data(), nullptr) == f) break;
        }
        return std::string(buf.data());
    };
    std::string exponent = shortest("%.*e", 0, 9);
    std::string plain = shortest("%.*f", 0, 50);
    return plain.size() <= exponent.size() ? plain : exponent;
}
}  // namespace
#endif

// The value is narrowed to float before printing, so a double shows only float precision:
// 16777217.0 prints as 16777216.
std::string formatFloat(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    return shortestFloat(float(v));
#else
    std::array<char, 64> buf{};
    // Shortest form of the float that reads back the same: 0.35f prints as 0.35, not 0.349999.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), float(v));
    (void)ec;
    return std::string(buf.data(), end);
#endif
}

namespace fieldjson {
long long integer(const Json& j, const char* what) {
    if (!j.isInteger()) throw FieldError(std::string("expected ") + what + ", got " + j.typeName());
    return j.asInteger();
}
double number(const Json& j) {
    if (!j.isNumber()) throw FieldError(std::string("expected a number, got ") + j.typeName());
    return j.asDouble();
}
std::size_t listSize(const Json& j) {
    if (!j.isList()) throw FieldError(std::string("expected a list, got ") + j.typeName());
    return j.size();
}
const Json& listEntry(const Json& j, std::size_t i) { return j[i]; }
// Null is a valid value that clears the asset, so it comes back as nullopt and not as an error.
std::optional<std::string> assetPath(const Json& j) {
    if (j.isNull()) return std::nullopt;
    if (!j.isString()) throw FieldError(std::string("expected an asset path, got ") + j.typeName());
    return std::string(j.asString());
}
}  // namespace fieldjson

void FieldCodec<bool>::load(bool& out, const Json& j, LoadContext&) {
    if (!j.isBool()) throw FieldError(std::string("expected true or false, got ") + j.typeName());
    out = j.asBool();
}
void FieldCodec<std::string>::load(std::string& out, const Json& j, LoadContext&) {
    if (!j.isString()) throw FieldError(std::string("expected a string, got ") + j.typeName());
    out = j.asString();
}

namespace {
// Up to four numbers, read straight into floats.
struct Numbers {
    std::array<float, 4> values{};
    std::size_t count = 0;
    float operator[](std::size_t i) const { return values[i]; }
};
// The size is checked before anything is stored, which keeps the copying loop inside the array;
// maxCount must therefore not exceed 4. The error shows the whole value, because the wrong part
// may be its length or any entry.
Numbers numbers(const Json& j, std::size_t minCount, std::size_t maxCount, const char* what) {
    if (!j.isList() || j.size() < minCount || j.size() > maxCount || !std::all_of(j.begin(), j.end(), [](auto& e) { return e.isNumber(); }))
        throw FieldError(std::string("expected ") + what + ", got " + j.dump());
    Numbers out;
    for (auto& e : j) out.values[out.count++] = e.asFloat();
    return out;
}

// "(x, y, z)". Built by appending: GCC 12 warns falsely (-Wrestrict) about "(" + std::string.
std::string tuple(std::initializer_list<float> values) {
    std::string s = "(";
    for (float v : values) {
        // A length above 1 means that a number already follows the bracket, so the first one gets
        // no comma.
        if (s.size() > 1) s += ", ";
        s += formatFloat(v);
    }
    return s += ")";
}
}  // namespace

void FieldCodec<Vec2>::load(Vec2& out, const Json& j, LoadContext&) {
    auto n = numbers(j, 2, 2, "a list of 2 numbers [x, y]");
    out = {n[0], n[1]};
}
std::string FieldCodec<Vec2>::print(const Vec2& v) { return tuple({v.x, v.y}); }

void FieldCodec<Vec3>::load(Vec3& out, const Json& j, LoadContext&) {
    auto n = numbers(j, 3, 3, "a list of 3 numbers [x, y, z]");
    out = {n[0], n[1], n[2]};
}
std::string FieldCodec<Vec3>::print(const Vec3& v) {
    return tuple({v.x, v.y, v.z});
}

void FieldCodec<Color>::load(Color& out, const Json& j, LoadContext&) {
    auto n = numbers(j, 3, 4, "a colour [r, g, b] or [r, g, b, a] with values from 0 to 1");
    // With three numbers the fourth slot still holds 0, which would make the colour transparent,
    // so alpha is set to 1 here: [1, 0, 0] loads as (1, 0, 0, 1).
    out = {n[0], n[1], n[2], n.count > 3 ? n[3] : 1.0f};
}
std::string FieldCodec<Color>::print(const Color& v) {
    return tuple({v.r, v.g, v.b, v.a});
}

void FieldCodec<ObjectRef>::load(ObjectRef& out, const Json& j, LoadContext& ctx) {
    if (j.isNull()) {
        out = {};
        return;
    }
    if (!j.isString()) throw FieldError("expected an object path or a template file, got " + std::string(j.typeName()));
    std::string s(j.asString());
    // The name must be longer than the ending itself: "Bag.json" is a template, while a bare
    // ".json" is looked up as an object path.
    bool isTemplate = s.size() > 5 && s.ends_with(".json");
    out = isTemplate ? ctx.templateAt(s) : ctx.objectAt(s);
}
std::string FieldCodec<ObjectRef>::print(const ObjectRef& v) { return v ? v->name() : "null"; }
void FieldCodec<ObjectRef>::copy(const ObjectRef& s, ObjectRef& d, const CloneMap& map) {
    // The plain copy comes first and stands when the target lies outside the cloned tree or is
    // gone. Only a target found in the map is replaced by its clone.
    d = s;
    if (Object* o = s.getOrNull()) {
        auto it = map.find(o);
        if (it != map.end()) d = it->second->ref();
    }
}

void FieldCodec<MaterialRef>::load(MaterialRef& out, const Json& j, LoadContext& ctx) {
    if (j.isNull()) {
        out = nullptr;
        return;
    }
    if (!j.isString()) throw FieldError("expected a material file path, got " + std::string(j.typeName()));
    out = ctx.assets().material(std::string(j.asString()));
}

// Compares addresses, not types, so two components of the same class on one object get different
// indices. The index finds the counterpart on a clone only if both objects list their components
// in the same order.
int componentIndex(const Component& c) {
    auto& list = c.object().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return int(i);
    return -1;
}
// An index out of range, including the -1 of componentIndex(), gives null; the Ref codec then
// keeps the reference to the original.
Component* componentAtIndex(const Object& o, int index) {
    auto& list = o.components();
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)].get() : nullptr;
}

const FieldInfo* ComponentClass::field(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// --- registry ------------------------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::global() {
    // Filled once, on first use. className() calls global(), so nothing that runs inside this
    // initializer may call it: that would enter the initialization again.
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.add<Renderer>("Renderer");
        r.add<BoxCollider>("BoxCollider");
        r.add<MeshCollider>("MeshCollider");
        r.add<AudioSource>("AudioSource");
        r.add<TextMesh>("TextMesh");
        r.add<Camera>("Camera");
        return r;
    }();
    return registry;
}

void ComponentRegistry::put(ComponentClass cls, const std::type_info& type) {
    // The name is read here, before cls is moved from below.
    namesByType_[type.name()] = cls.name;
    // Appending can move the entries in memory, so a pointer from find() or a reference from
    // classOf() must not be kept across a later registration.
    auto it = std::find_if(classes_.begin(), classes_.end(), [&](auto& c) { return c.name == cls.name; });
    if (it != classes_.end())
        *it = std::move(cls);  // registering again (tests, tools) replaces the entry
    else
        classes_.push_back(std::move(cls));
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
    for (auto& c : classes_)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {

// The class's own name out of its mangled one, read by hand ("8Renderer", "N4host8ColliderE",
// "N12_GLOBAL__N_18RecorderE" give "Renderer", "Collider", "Recorder"): the library's demangler
// is a large program for the browser to download, for a name that only messages print. Any
// other form (a template, a class inside a function) is given as it stands.
std::string lastNameOf(std::string_view mangled) {
    // In "N4host8ColliderE" reading starts after the N, takes 4 characters as "host", then 8 as
    // "Collider", and leaves "E". Each part overwrites the last, so the innermost name remains.
    std::size_t at = mangled.starts_with('N') ? 1 : 0;
    std::string_view last;
    while (at < mangled.size() && mangled[at] >= '0' && mangled[at] <= '9') {
        std::size_t length = 0;
        for (; at < mangled.size() && mangled[at] >= '0' && mangled[at] <= '9'; ++at) length = length * 10 + std::size_t(mangled[at] - '0');
        // A length that runs past the end means that this is not the expected form, so the input
        // is returned whole.
        if (length > mangled.size() - at) return std::string(mangled);
        last = mangled.substr(at, length);
        at += length;
    }
    std::string_view rest = mangled.substr(at);
    // Only the closing E of a nested name, or nothing for a plain one, may be left over. Template
    // arguments leave more than that, and the mangled text is returned.
    bool whole = mangled.starts_with('N') ? rest == "E" : rest.empty();
    return whole && !last.empty() ? std::string(last) : std::string(mangled);
}

}  // namespace

std::string className(const std::type_info& type) {
    auto& byType = ComponentRegistry::global().namesByType_;
    if (auto it = byType.find(type.name()); it != byType.end()) return it->second;
    return lastNameOf(type.name());
}

std::string ComponentRegistry::nameOf(const Component& c) const {
    auto it = namesByType_.find(typeid(c).name());
    return it == namesByType_.end() ? std::string() : it->second;
}

const ComponentClass& ComponentRegistry::classOf(const Component& c) const {
    // The name stamped on the component by the registry comes first; the lookup by C++ type serves
    // components that were created some other way.
    std::string name = c.typeName().empty() ? nameOf(c) : c.typeName();
    const ComponentClass* cls = find(name);
    if (!cls) throw std::logic_error(std::string("component class ") + typeid(c).name() + " is not registered");
    return *cls;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& c : classes_) out.push_back(c.name);
    return out;
}

// Only the pointer is stored, so the string has to outlive the component, as those from keptName()
// do.
void ComponentRegistry::setTypeName(Component& c, const std::string* keptName) { c.typeName_ = keptName; }

const std::string& ComponentRegistry::keptName(const std::string& name) {
    static std::mutex guard;
    static std::set<std::string> kept;  // nodes stay where they are as others are added
    std::lock_guard lock(guard);
    // Inserting a name already present yields the existing node, so equal names share one address.
    // Nothing is ever removed.
    return *kept.insert(name).first;
}

std::function<std::unique_ptr<Component>(const Component&, const CloneMap&)> ComponentRegistry::cloneByFields(
    const ComponentClass& cls) {
    // The creator and the field list are captured by value, because add() moves the class entry
    // into the registry after this call. The list must be complete by then, so describe() runs
    // first.
    return [create = cls.create, list = cls.fields](const Component& src, const CloneMap& map) {
        auto c = create();
        auto* s = dynamic_cast<const Behaviour*>(&src);
        auto* d = dynamic_cast<Behaviour*>(c.get());
        // The enabled flag is not taken from the field list, so it is carried over separately.
        if (s && d) d->enabled_ = s->enabled_;
        // Class-wide values are shared by all instances and need no copy, and properties have no
        // copier. A member that was never declared keeps the value the fresh instance gave it.
        for (auto& f : list)
            if (!f.classWide && f.copy) f.copy(src, *c, map);
        return c;
    };
}

}  // namespace host
