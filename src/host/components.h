// Data-holding components: the state that the backends draw, play and pick from.
#pragma once

#include <cstdint>
#include <string>

#include "host/assets.h"
#include "host/component.h"
#include "host/math.h"

namespace host {

template <class T>
class Fields;

enum class MeshKind { Quad, Box };  // quad: 1 x 1 in the local xy plane; box: 1 x 1 x 1

class Renderer : public Component {
    // The material first, beside the class header: the mood and tint rules set it on every
    // customer each frame, and so finding the renderer and setting its material read one cache
    // line of it, not two.
    bool ownsMaterial_ = false;
    MaterialRef material_ = std::make_shared<Material>();
    MaterialRef ownStorage_;  // the last own material, reused by the next material() copy

public:
    static void describe(Fields<Renderer>& f);
    Renderer() = default;
    // A copy (a clone's renderer) has its own copy of an own material, and shares a shared one.
    Renderer(const Renderer& other);
    Renderer& operator=(const Renderer& other);
    bool enabled = true;
    MeshKind mesh = MeshKind::Quad;
    int sortingOrder = 0;  // ties between equal depths are drawn in this order
    // The mesh's own extent before the object's scale, as an imported model has one: a quad is
    // meshSize.x by meshSize.y, a box meshSize in full. Lets an object whose scale is fixed by the
    // game (a spawned ingredient, a bubble picture) still show at a sensible size.
    Vec3 meshSize{1, 1, 1};

    // The renderer's own material: the first call makes a private copy of the shared one, so
    // that tinting one object never tints another that shares the asset.
    Material& material();
    const MaterialRef& sharedMaterial() const { return material_; }
    void setSharedMaterial(MaterialRef m) {
        material_ = std::move(m);
        ownsMaterial_ = false;
    }
};

enum class ColliderKind { Box, Mesh };

// Box colliders use center/size in local space; mesh colliders use the bounds of the object's
// renderer mesh (its meshSize; a quad counts as meshSize.x x meshSize.y x 0).
class Collider : public Component {
public:
    static void describe(Fields<Collider>& f);
    bool enabled = true;
    ColliderKind kind = ColliderKind::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};

private:
    friend class World;
    // The world bounds World::colliderBounds worked out last, and what from: every source and the
    // item under a held pointer casts a ray each frame, and most colliders have not moved since.
    // A copy (a clone's collider) starts with nothing kept.
    struct KeptBounds {
        KeptBounds() = default;
        KeptBounds(const KeptBounds&) {}
        KeptBounds& operator=(const KeptBounds&) {
            valid = false;
            return *this;
        }
        bool valid = false;
        std::uint32_t placement = 0;  // the object's Object::placementVersion() then
        Vec3 center, size;            // in the object's own space
        Vec3 lo, hi;
    };
    mutable KeptBounds kept_;
};

struct BoxCollider : Collider {
    BoxCollider() { kind = ColliderKind::Box; }
    static void describe(Fields<BoxCollider>& f);
};
struct MeshCollider : Collider {
    MeshCollider() { kind = ColliderKind::Mesh; }
    static void describe(Fields<MeshCollider>& f);
};

class AudioSource : public Component {
public:
    static void describe(Fields<AudioSource>& f);
    AudioSource() = default;
    // A copy (a clone's source) takes the settings but has played nothing yet.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource& other);
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;

    void play();
    void stop();
    // True for the clip's length in real (unscaled) time after play(); unaffected by the
    // time scale and by the listener volume.
    bool isPlaying() const;
    double startedAt() const { return startedAt_; }  // real time of the last play(), -1 if none
    long playCount() const { return playCount_; }    // plays since creation (for the backends)

private:
    double startedAt_ = -1;
    bool playing_ = false;
    long playCount_ = 0;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class TextMesh : public Component {
public:
    static void describe(Fields<TextMesh>& f);
    std::string text;
    // The string-table entry the text comes from (set by scene files; empty for code-set texts):
    // loading fills `text` with it, and World::setLanguage refills it.
    std::string textKey;
    FontRef font;
    float characterSize = 1;  // world height of one line at fontSize 1, scaled by the object
    int fontSize = 32;        // rasterisation size in pixels
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // The room the text has (the button, panel or card it sits on), in the object's local units,
    // placed by the anchor (MiddleCenter: centred on the object; UpperLeft: to the right and
    // below it); 0 leaves that direction free. A text too large for it is drawn smaller, as
    // large as fits; with `wrap`, a line too wide breaks between words first.
    Vec2 boxSize;
    bool wrap = false;
};

// A rectangle of the screen in pixels, from its bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// An orthographic camera looking along +z. The main camera is the active object tagged
// "MainCamera" that carries a Camera.
class Camera : public Component {
public:
    static void describe(Fields<Camera>& f);
    float orthographicSize = 5;  // half the visible height in world units
    Color background{0.1f, 0.1f, 0.12f, 1};
    // The shape (width / height) the scene is laid out for; 0: the screen's own shape. A screen
    // of another shape shows that whole picture as large as it fits, centred, with bars of
    // barColor on the two sides left over, so nothing a scene places is ever cut off.
    float designAspect = 0;
    Color barColor{0, 0, 0, 1};

    // The part of a width x height pixel screen the camera's picture fills (the whole screen
    // when designAspect is 0 or the shapes match).
    ScreenRect viewport(int screenWidth, int screenHeight) const;
};

}  // namespace host
