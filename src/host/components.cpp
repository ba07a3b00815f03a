/*
 * Implements copying, playback state, named fields and screen fitting for the data-holding
 * components. Each describe() pairs field names with plain members or with a getter and setter,
 * and a setter that checks its value throws FieldError before it changes the component. Renderer's
 * colour and texture fields write through material(), so they follow the same copy-on-first-write
 * rule as game code. Playback here is only a flag, a start time and a count: whether a sound is
 * still playing is worked out from the clock when asked.
 */
#include "host/components.h"

#include <algorithm>
#include <array>

#include "host/fields.h"
#include "host/world.h"

namespace host {

// A renderer's own material stays its own: a copy gets a copy of it (a template tinted by its
// "color" field would otherwise hand one material to all its clones, and tinting one clone
// would tint them all). A shared material stays shared.
Renderer::Renderer(const Renderer& other) : Component(other) { *this = other; }

Renderer& Renderer::operator=(const Renderer& other) {
    if (this == &other) return *this;
    // The base assignment copies the object pointer as well, so object() on the copy gives the
    // source's object until that pointer is set again.
    Component::operator=(other);
    enabled = other.enabled;
    mesh = other.mesh;
    sortingOrder = other.sortingOrder;
    meshSize = other.meshSize;
    // Set before material_, since the next line chooses by it. An own material is never null,
    // which lets material() dereference it. ownStorage_ is not copied, because two renderers
    // holding one storage would see each other's tints.
    ownsMaterial_ = other.ownsMaterial_ && other.material_;
    material_ = ownsMaterial_ ? std::make_shared<Material>(*other.material_) : other.material_;
    return *this;
}

// After setSharedMaterial() the next call copies afresh, possibly into the same storage, so a
// reference kept from an earlier call can find its contents replaced.
Material& Renderer::material() {
    if (!ownsMaterial_) {
        // A customer's mood material is set again every frame and tinted again while a plate is
        // near: the copy goes into this renderer's last own material when nothing else holds it,
        // rather than a new allocation each time.
        // Held by ownStorage_ alone, it cannot be the shared material_ copied from.
        if (!ownStorage_ || ownStorage_.use_count() > 1) ownStorage_ = std::make_shared<Material>();
        if (material_)
            *ownStorage_ = *material_;  // copy-assigning keeps the name's storage
        else
            *ownStorage_ = Material{};
        // Both pointers now hold the storage. Once setSharedMaterial() lets material_ go,
        // ownStorage_ is its sole holder again and the next copy can reuse it, unless someone else
        // kept a reference-counted pointer to it.
        material_ = ownStorage_;
        ownsMaterial_ = true;
    }
    return *material_;
}

// A copy (a clone's source) takes the settings; it has played nothing yet.
AudioSource::AudioSource(const AudioSource& other) : Component(other) { *this = other; }

AudioSource& AudioSource::operator=(const AudioSource& other) {
    if (this == &other) return *this;
    Component::operator=(other);
    clip = other.clip;
    volume = other.volume;
    loop = other.loop;
    // Assigning to a source that is already playing resets it too, so its play count can go down.
    startedAt_ = -1;
    playing_ = false;
    playCount_ = 0;
    return *this;
}

// Calling it again restarts the clock. Without a clip the call still counts and records its time,
// but the source does not become playing, even if a clip is set later.
void AudioSource::play() {
    startedAt_ = world().time().realtimeSinceStartup();
    playing_ = clip != nullptr;
    ++playCount_;
}

void AudioSource::stop() { playing_ = false; }

// playing_ stays true after a clip runs out; only the clock ends it. A 2 second clip started at
// 10.0 is playing at 11.9 and not at 12.0. Clip and loop are read now, so changing either after
// play() changes the answer.
bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    return world().time().realtimeSinceStartup() - startedAt_ < clip->lengthSeconds;
}

namespace {
// Indexed by TextAnchor's value, so the order must match the enum.
const std::array<const char*, 9> kAnchors = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                             "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

MeshKind meshFromName(const std::string& s) {
    if (s == "quad") return MeshKind::Quad;
    if (s == "box") return MeshKind::Box;
    throw FieldError("expected \"quad\" or \"box\", got \"" + s + "\"");
}
}  // namespace

void Renderer::describe(Fields<Renderer>& f) {
    f.field("enabled", &Renderer::enabled);
    f.property<std::string>(
        "mesh", [](const Renderer& r) { return std::string(r.mesh == MeshKind::Quad ? "quad" : "box"); },
        [](Renderer& r, std::string s) { r.mesh = meshFromName(s); });
    // Setting this drops an own material, and with it any colour or texture set before.
    f.property<MaterialRef>(
        "material", [](const Renderer& r) { return r.sharedMaterial(); },
        [](Renderer& r, MaterialRef m) { r.setSharedMaterial(std::move(m)); });
    // Reading looks at the material in use without copying it; only writing makes the renderer's
    // own copy.
    f.property<Color>(
        "color", [](const Renderer& r) { return r.sharedMaterial()->color; },
        [](Renderer& r, Color c) { r.material().color = c; });
    f.property<TextureRef>(
        "texture", [](const Renderer& r) { return r.sharedMaterial()->mainTexture; },
        [](Renderer& r, TextureRef t) { r.material().mainTexture = std::move(t); });
    f.property<Vec2>(
        "textureOffset", [](const Renderer& r) { return r.sharedMaterial()->mainTextureOffset; },
        [](Renderer& r, Vec2 v) { r.material().mainTextureOffset = v; });
    f.property<Vec2>(
        "textureScale", [](const Renderer& r) { return r.sharedMaterial()->mainTextureScale; },
        [](Renderer& r, Vec2 v) { r.material().mainTextureScale = v; });
    f.field("sortingOrder", &Renderer::sortingOrder);
    f.field("meshSize", &Renderer::meshSize);
}

void Collider::describe(Fields<Collider>& f) {
    f.field("enabled", &Collider::enabled);
    f.field("center", &Collider::center);
    f.field("size", &Collider::size);
}
void BoxCollider::describe(Fields<BoxCollider>& f) {
    f.field("enabled", &BoxCollider::enabled);
    f.field("center", &BoxCollider::center);
    f.field("size", &BoxCollider::size);
}
void MeshCollider::describe(Fields<MeshCollider>& f) { f.field("enabled", &MeshCollider::enabled); }

void AudioSource::describe(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip);
    f.field("volume", &AudioSource::volume);
    f.field("loop", &AudioSource::loop);
    f.property<bool>(
        "isPlaying", [](const AudioSource& a) { return a.isPlaying(); },
        [](AudioSource&, bool) { throw FieldError("isPlaying is read-only"); });
}

void TextMesh::describe(Fields<TextMesh>& f) {
    f.field("text", &TextMesh::text);
    f.property<std::string>(
        "textKey", [](const TextMesh& t) { return t.textKey; },
        [](TextMesh& t, std::string key) {
            // The string table is reached through the world, so the text mesh must be attached to
            // an object first. An unknown key leaves both key and text as they were.
            Strings& strings = t.world().strings();
            if (!strings.has(key)) throw FieldError("no text \"" + key + "\" in the string table (content/strings.json)");
            t.textKey = std::move(key);
            t.text = strings.text(t.textKey);
        });
    f.field("font", &TextMesh::font);
    f.field("characterSize", &TextMesh::characterSize);
    f.field("fontSize", &TextMesh::fontSize);
    f.field("color", &TextMesh::color);
    f.property<std::string>(
        "anchor", [](const TextMesh& t) { return std::string(kAnchors[std::size_t(t.anchor)]); },
        [](TextMesh& t, std::string s) {
            for (std::size_t i = 0; i < kAnchors.size(); ++i)
                if (s == kAnchors[i]) {
                    // The position in the table is the enum value: "MiddleRight" is found at 5,
                    // which is TextAnchor::MiddleRight.
                    t.anchor = TextAnchor(i);
                    return;
                }
            throw FieldError("unknown anchor \"" + s + "\" (UpperLeft ... LowerRight)");
        });
    f.property<Vec2>(
        "boxSize", [](const TextMesh& t) { return t.boxSize; },
        [](TextMesh& t, Vec2 v) {
            // Written as negated comparisons so that NaN, which fails every comparison, is refused
            // along with negative sizes.
            if (!(v.x >= 0) || !(v.y >= 0))
                throw FieldError("expected a width and height of 0 or more (0: no limit), got " + formatFloat(v.x) + ", " +
                                 formatFloat(v.y));
            t.boxSize = v;
        });
    f.field("wrap", &TextMesh::wrap);
}

void Camera::describe(Fields<Camera>& f) {
    f.field("orthographicSize", &Camera::orthographicSize);
    f.field("background", &Camera::background);
    f.property<float>(
        "designAspect", [](const Camera& c) { return c.designAspect; },
        [](Camera& c, float v) {
            if (!(v >= 0) || v > 100)
                throw FieldError("expected a width / height ratio up to 100, or 0 for the screen's own shape, got " +
                                 formatFloat(v));
            c.designAspect = v;
        });
    f.field("barColor", &Camera::barColor);
}

ScreenRect Camera::viewport(int screenWidth, int screenHeight) const {
    auto w = float(std::max(screenWidth, 0)), h = float(std::max(screenHeight, 0));
    // Also keeps the divisions below from dividing by zero.
    if (!(designAspect > 0) || w <= 0 || h <= 0) return {0, 0, w, h};
    // A 1920 x 1080 screen with a designAspect of 1.5 gives an inner width of 1620 and bars of 150
    // on each side.
    if (w / h > designAspect) {  // wider than designed: bars left and right
        float inner = h * designAspect;
        return {(w - inner) / 2, 0, inner, h};
    }
    // A 1200 x 1000 screen at 1.5 gives an inner height of 800 and bars of 100. Equal shapes also
    // come here, and the bars work out to nothing.
    float inner = w / designAspect;  // taller: bars above and below
    return {0, (h - inner) / 2, w, inner};
}

}  // namespace host
