#include "host/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace host {
namespace {

// How world points land on the target: the orthographic view of the main camera, placed in
// the camera's viewport (centre and extent in normalised device coordinates).
struct Projection {
    Vec3 eye;
    float halfWidth = 1, halfHeight = 1;
    float pixelsPerUnit = 1;  // vertically
    Vec2 centre{0, 0}, extent{1, 1};

    DrawVertex at(Vec3 w, float u, float v) const {
        return {centre.x + (w.x - eye.x) / halfWidth * extent.x, centre.y + (w.y - eye.y) / halfHeight * extent.y, u, v};
    }
};

// Plain quads over the parts of the target outside the viewport, drawn after everything, so
// that what lies beyond the picture the scene is laid out for never shows.
void addBars(DrawList& list, const ScreenRect& vp, int width, int height, Color color) {
    auto bar = [&](float x0, float y0, float x1, float y1) {
        if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return;  // less than half a pixel
        auto nx = [&](float x) { return x / float(width) * 2 - 1; };
        auto ny = [&](float y) { return y / float(height) * 2 - 1; };
        DrawItem item;
        item.tint = color;
        item.depth = -std::numeric_limits<float>::infinity();
        item.sortingOrder = std::numeric_limits<int>::max();
        item.sequence = std::numeric_limits<long>::max();
        item.corners = {DrawVertex{nx(x0), ny(y0), 0, 1}, {nx(x1), ny(y0), 1, 1}, {nx(x1), ny(y1), 1, 0}, {nx(x0), ny(y1), 0, 0}};
        list.items.push_back(item);
    };
    float w = float(width), h = float(height);
    bar(0, 0, vp.x, h);                  // left
    bar(vp.x + vp.width, 0, w, h);       // right
    bar(0, 0, w, vp.y);                  // below
    bar(0, vp.y + vp.height, w, h);      // above
}

// Scene texture coordinates have v = 0 at the picture's bottom edge: the material's scale and
// offset move them, then v is flipped because picture rows are stored top first.
DrawVertex textured(const Projection& p, Vec3 world, Vec2 uv, const Material& m) {
    float u = uv.x * m.mainTextureScale.x + m.mainTextureOffset.x;
    float v = uv.y * m.mainTextureScale.y + m.mainTextureOffset.y;
    return p.at(world, u, 1 - v);
}

bool leavesUnitSquare(const Material& m) {
    auto outside = [](float a) { return a < -1e-4f || a > 1 + 1e-4f; };
    return outside(m.mainTextureOffset.x) || outside(m.mainTextureOffset.y) ||
           outside(m.mainTextureOffset.x + m.mainTextureScale.x) ||
           outside(m.mainTextureOffset.y + m.mainTextureScale.y);
}

Color shaded(Color c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

const std::array<Vec2, 4> kCornerUv = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};

// One face of the unit box: its corners as seen from outside (bottom-left first, counter-
// clockwise) and its outward direction.
struct BoxFace {
    std::array<Vec3, 4> corners;
    Vec3 outward;
};
const std::array<BoxFace, 6> kBoxFaces = {{
    {{Vec3{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f}}, {0, 0, -1}},  // front
    // The top's picture stands upright once the box is turned (90, 180, 0), the way the order
    // bubbles and the kitchen show their stacked items.
    {{Vec3{.5f, .5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}}, {0, 1, 0}},      // top
    {{Vec3{.5f, -.5f, .5f}, {-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {.5f, .5f, .5f}}, {0, 0, 1}},      // back
    {{Vec3{-.5f, -.5f, .5f}, {.5f, -.5f, .5f}, {.5f, -.5f, -.5f}, {-.5f, -.5f, -.5f}}, {0, -1, 0}}, // bottom
    {{Vec3{-.5f, -.5f, .5f}, {-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {-.5f, .5f, .5f}}, {-1, 0, 0}}, // left
    {{Vec3{.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {.5f, .5f, .5f}, {.5f, .5f, -.5f}}, {1, 0, 0}},      // right
}};

class Builder {
public:
    Builder(const Projection& p, TextImages* text, DrawList& out) : p_(p), text_(text), out_(out) {}

    void add(const Object& o, long sequence) {
        const Renderer* renderer = o.get<Renderer>();
        if (renderer && renderer->enabled) {
            if (renderer->mesh == MeshKind::Box)
                addBox(o, *renderer, sequence);
            else
                addQuad(o, *renderer, sequence);
        }
        // A text mesh is shown by its object's renderer when it has one.
        const TextMesh* text = o.get<TextMesh>();
        if (text && text_ && (!renderer || renderer->enabled))
            addText(o, *text, renderer ? renderer->sortingOrder : 0, sequence);
    }

private:
    DrawItem itemFor(const Object& o, const Renderer& r, long sequence, int part) const {
        const Material& m = *r.sharedMaterial();
        DrawItem item;
        item.tint = m.color;
        item.texture = m.mainTexture;
        item.repeat = m.mainTexture && leavesUnitSquare(m);
        item.depth = o.position().z;
        item.sortingOrder = r.sortingOrder;
        item.sequence = sequence;
        item.part = part;
        return item;
    }

    void addQuad(const Object& o, const Renderer& r, long sequence) {
        const Material& m = *r.sharedMaterial();
        DrawItem item = itemFor(o, r, sequence, 0);
        for (int i = 0; i < 4; ++i) {
            Vec3 local{(kCornerUv[i].x - .5f) * r.meshSize.x, (kCornerUv[i].y - .5f) * r.meshSize.y, 0};
            item.corners[i] = textured(p_, o.transformPoint(local), kCornerUv[i], m);
        }
        out_.items.push_back(item);
    }

    // The faces turned towards the camera, lit from the front and above. A box whose top is not
    // in view gets a thin darker top leaning back from the face nearest the camera, for a hint
    // of depth.
    void addBox(const Object& o, const Renderer& r, long sequence) {
        const Material& m = *r.sharedMaterial();
        auto at = [&](Vec3 unit) { return o.transformPoint(Vec3::scale(unit, r.meshSize)); };
        Vec3 centre = o.transformPoint({});
        struct Visible {
            float depth;
            float facing;  // 1 when the face looks straight at the camera
            Vec3 thickness;
            std::array<Vec3, 4> corners;
            DrawItem item;
        };
        // At most three faces of a box face the camera; kept on the stack, as this runs for
        // every box in every frame.
        std::array<Visible, 6> visible;
        std::size_t count = 0;
        bool topShows = false;
        for (const BoxFace& face : kBoxFaces) {
            Vec3 out = at(face.outward * .5f) - centre;
            float length = out.length();
            if (length < 1e-6f || out.z / length > -1e-3f) continue;
            if (out.y / length > 0.05f) topShows = true;
            Visible v{centre.z + out.z, -out.z / length, out * 2, {}, itemFor(o, r, sequence, 0)};
            float light = 0.55f + 0.45f * v.facing + 0.15f * (out.y / length);
            v.item.tint = shaded(m.color, std::min(light, 1.0f));
            for (int i = 0; i < 4; ++i) {
                v.corners[i] = at(face.corners[i]);
                v.item.corners[i] = textured(p_, v.corners[i], kCornerUv[i], m);
            }
            visible[count++] = v;
        }
        if (count == 0) return;
        std::span<Visible> faces(visible.data(), count);
        std::stable_sort(faces.begin(), faces.end(), [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
        int part = 0;
        if (!topShows) {
            const Visible& front = *std::max_element(faces.begin(), faces.end(),
                                                      [](const Visible& a, const Visible& b) { return a.facing < b.facing; });
            addLeaningTop(front.corners, front.item, front.thickness.length(), part++);
        }
        for (auto& f : faces) {
            f.item.part = part++;
            out_.items.push_back(f.item);
        }
    }

    // The strip above the face's highest edge, coloured by the face picture's rim.
    void addLeaningTop(const std::array<Vec3, 4>& corners, const DrawItem& face, float thickness, int part) {
        int edge = 0;
        float lowest = corners[0].y, highest = corners[0].y;
        for (int i = 0; i < 4; ++i) {
            lowest = std::min(lowest, corners[i].y);
            highest = std::max(highest, corners[i].y);
            int j = (i + 1) % 4, e = (edge + 1) % 4;
            if (corners[i].y + corners[j].y > corners[edge].y + corners[e].y) edge = i;
        }
        float lean = std::min(0.25f * thickness, 0.2f * (highest - lowest));
        if (lean <= 1e-4f) return;
        int next = (edge + 1) % 4;
        // Left to right on screen, so that the strip's corners run like every other quad's.
        int left = corners[edge].x <= corners[next].x ? edge : next;
        int right = left == edge ? next : edge;
        DrawItem item = face;
        item.tint = shaded(face.tint, 0.72f);
        item.part = part;
        const Vec3 up{0, lean, 0};
        item.corners[0] = face.corners[std::size_t(left)];
        item.corners[1] = face.corners[std::size_t(right)];
        item.corners[2] = p_.at(corners[std::size_t(right)] + up, face.corners[std::size_t(right)].u, face.corners[std::size_t(right)].v);
        item.corners[3] = p_.at(corners[std::size_t(left)] + up, face.corners[std::size_t(left)].u, face.corners[std::size_t(left)].v);
        out_.items.push_back(item);
    }

    void addText(const Object& o, const TextMesh& t, int sortingOrder, long sequence) {
        // Like an engine's built-in font, a text mesh without one is still readable.
        static const Font kDefaultFont{"fonts/DejaVuSans.ttf"};
        const Font& font = t.font ? *t.font : kDefaultFont;
        if (t.text.empty()) return;
        float lineWorld = t.characterSize * float(t.fontSize);  // unscaled local units
        float scaleY = std::abs(o.lossyScale().y);
        int pixels = int(std::lround(lineWorld * scaleY * p_.pixelsPerUnit));
        if (pixels < 1) return;
        const std::string* text = &t.text;
        int drawnPixels = std::clamp(pixels, kLeastTextPixels, kMostTextPixels);
        if (t.boxSize.x > 0 || t.boxSize.y > 0) {  // wrapped and shrunk to its box
            const FittedText& fitted = text_->fitted().fit(t, font, pixels, *text_);
            text = &fitted.text;
            drawnPixels = fitted.pixelSize;
            lineWorld *= fitted.scale;
        }
        const TextImage* image = text_->imageFor(font, drawnPixels, *text, t.anchor);
        if (!image || image->width <= 0 || image->height <= 0) return;
        float perPixel = lineWorld / float(std::max(1, image->lineHeight));
        float w = float(image->width) * perPixel, h = float(image->height) * perPixel;
        int column = int(t.anchor) % 3, row = int(t.anchor) / 3;
        float left = column == 0 ? 0 : column == 1 ? -w / 2 : -w;
        float top = row == 0 ? 0 : row == 1 ? h / 2 : h;
        DrawItem item;
        item.tint = t.color;
        item.textImage = image;
        item.depth = o.position().z;
        item.sortingOrder = sortingOrder;
        item.sequence = sequence;
        item.part = 100;
        const std::array<Vec3, 4> corners = {Vec3{left, top - h, 0}, {left + w, top - h, 0}, {left + w, top, 0}, {left, top, 0}};
        for (int i = 0; i < 4; ++i) item.corners[i] = p_.at(o.transformPoint(corners[i]), kCornerUv[i].x, 1 - kCornerUv[i].y);
        out_.items.push_back(item);
    }

    const Projection& p_;
    TextImages* text_;
    DrawList& out_;
};

}  // namespace

DrawList buildDrawList(const World& world, int width, int height, TextImages* text) {
    DrawList list;
    const Object* cameraObject = world.mainCamera();
    if (!cameraObject || width <= 0 || height <= 0) return list;
    const Camera& camera = *cameraObject->get<Camera>();
    list.background = camera.background;
    const ScreenRect vp = camera.viewport(width, height);
    Projection p;
    p.eye = cameraObject->position();
    p.halfHeight = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
    p.halfWidth = p.halfHeight * vp.width / vp.height;
    p.pixelsPerUnit = vp.height / (2 * p.halfHeight);
    p.centre = {(vp.x + vp.width / 2) / float(width) * 2 - 1, (vp.y + vp.height / 2) / float(height) * 2 - 1};
    p.extent = {vp.width / float(width), vp.height / float(height)};

    Builder builder(p, text, list);
    long sequence = 0;
    for (const Object* o : world.allObjects()) {
        ++sequence;
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        // Only what lies in front of the camera is seen.
        if (o->position().z < p.eye.z) continue;
        builder.add(*o, sequence);
    }
    std::stable_sort(list.items.begin(), list.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.part < b.part;
    });
    addBars(list, vp, width, height, camera.barColor);
    return list;
}

}  // namespace host
