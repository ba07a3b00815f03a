// The main camera, screen/world conversion and raycasts against colliders.
#include <algorithm>
#include <limits>

#include "host/world.h"

namespace host {

// Asked at every screen/world conversion: the answer is kept until a change that may alter a
// search (searchVersion) comes.
Object* World::mainCamera() const {
    if (cameraVersion_ == searchVersion()) return camera_;
    camera_ = nullptr;
    for (Object* o : taggedWith("MainCamera"))
        if (o->life_->alive && o->activeInHierarchy() && o->get<Camera>()) {
            camera_ = o;
            break;
        }
    cameraVersion_ = searchVersion();
    return camera_;
}

namespace {
// The camera's view: the world rectangle it shows and the part of the screen that shows it.
struct View {
    Vec3 eye;
    float halfHeight, halfWidth;
    ScreenRect viewport;
};
View viewOf(const World& world, const Screen& screen) {
    Object* cam = world.mainCamera();
    if (!cam) throw MissingReference("there is no main camera (an active object tagged \"MainCamera\" with a Camera)");
    const Camera& camera = *cam->get<Camera>();
    ScreenRect vp = camera.viewport(screen.width, screen.height);
    float half = camera.orthographicSize;
    float aspect = vp.height > 0 ? vp.width / vp.height : 1.0f;
    return {cam->position(), half, half * aspect, vp};
}
}  // namespace

// A point on a bar beside the picture maps to the world beyond the picture's edge (a ray cast
// through it meets nothing).
Vec3 World::screenToWorldPoint(Vec2 p) const {
    View v = viewOf(*this, screen_);
    float nx = v.viewport.width > 0 ? (p.x - v.viewport.x) / v.viewport.width * 2 - 1 : 0;
    float ny = v.viewport.height > 0 ? (p.y - v.viewport.y) / v.viewport.height * 2 - 1 : 0;
    return {v.eye.x + nx * v.halfWidth, v.eye.y + ny * v.halfHeight, v.eye.z};
}

Vec2 World::worldToScreenPoint(Vec3 w) const {
    View v = viewOf(*this, screen_);
    float nx = (w.x - v.eye.x) / v.halfWidth;
    float ny = (w.y - v.eye.y) / v.halfHeight;
    return {v.viewport.x + (nx + 1) * 0.5f * v.viewport.width, v.viewport.y + (ny + 1) * 0.5f * v.viewport.height};
}

Ray World::screenPointToRay(Vec2 p) const {
    ScreenRect vp = viewOf(*this, screen_).viewport;
    bool off = p.x < vp.x || p.x > vp.x + vp.width || p.y < vp.y || p.y > vp.y + vp.height;
    return Ray{screenToWorldPoint(p), {0, 0, 1}, off};
}

std::pair<Vec3, Vec3> World::colliderBounds(const Collider& c) const {
    const Object& o = c.object();
    Vec3 center = c.center, size = c.size;
    if (c.kind == ColliderKind::Mesh) {
        auto* r = o.get<Renderer>();
        center = {};
        Vec3 mesh = r ? r->meshSize : Vec3{1, 1, 1};
        size = r && r->mesh == MeshKind::Box ? mesh : Vec3{mesh.x, mesh.y, 0};
    }
    Collider::KeptBounds& kept = c.kept_;
    (void)o.position();  // kept from now on, so that a move of the object or an ancestor shows
    if (kept.valid && kept.placement == o.placementVersion() && kept.center == center && kept.size == size)
        return {kept.lo, kept.hi};
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 hi = -lo;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                    center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        Vec3 w = o.transformPoint(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    kept.valid = true;
    kept.placement = o.placementVersion();
    kept.center = center;
    kept.size = size;
    kept.lo = lo;
    kept.hi = hi;
    return {lo, hi};
}

namespace {
// Slab test; returns the entry distance along the ray or a negative value on a miss.
float intersect(const Ray& ray, Vec3 lo, Vec3 hi, float maxDistance) {
    float tmin = 0, tmax = maxDistance;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < l[a] || o[a] > h[a]) return -1;
            continue;
        }
        float t1 = (l[a] - o[a]) / d[a], t2 = (h[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}
}  // namespace

const std::vector<World::HeldCollider>& World::colliders() const {
    if (collidersVersion_ == structureVersion_) return colliders_;
    colliders_.clear();
    for (auto& o : objects_)
        for (auto& component : o->components_) {
            Component* p = component.get();
            // The class's answer is remembered: a cast per component would cost a type walk.
            if (Object::IsA<Collider>::check(typeid(*p), p)) colliders_.push_back({o.get(), static_cast<Collider*>(p)});
        }
    collidersVersion_ = structureVersion_;
    return colliders_;
}

RaycastHit World::raycast(const Ray& ray, float maxDistance) const {
    RaycastHit best;
    if (ray.offPicture) return best;
    float bestDistance = std::numeric_limits<float>::max();
    // Every collider of an object counts: a disabled one must not hide an enabled one.
    for (const HeldCollider& held : colliders()) {
        Object* o = held.object;
        Collider* c = held.collider;
        if (!c->enabled || !o->life_->alive || !o->activeInHierarchy()) continue;
        auto [lo, hi] = colliderBounds(*c);
        float t = intersect(ray, lo, hi, maxDistance);
        if (t < 0 || t >= bestDistance) continue;
        bestDistance = t;
        best = {o, c, ray.point(t), t};
    }
    return best;
}

}  // namespace host
