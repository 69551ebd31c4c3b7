#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr int kMaxParticlesCap = 20000;

ParticleSystem::Range ReadRange(const Fields& f, const char* key, ParticleSystem::Range def) {
    if (!f.Has(key)) return def;
    std::vector<float> v = f.Numbers(key);
    if (v.size() == 1) return {v[0], v[0]};
    if (v.size() == 2 && std::isfinite(v[0]) && std::isfinite(v[1])) return {v[0], v[1]};
    f.Fault(std::string("ParticleSystem: '") + key + "' should be a number or [min, max]");
    return def;
}

uint32_t FreshSeed() {
    static std::random_device device;
    static uint32_t counter = 0;
    return device() ^ (0x9e3779b9u * ++counter);
}

float SizeFactor(const std::vector<float>& curve, float f) {
    if (curve.empty()) return 1;
    if (curve.size() == 1) return curve[0];
    float x = std::clamp(f, 0.f, 1.f) * static_cast<float>(curve.size() - 1);
    size_t i = std::min(static_cast<size_t>(x), curve.size() - 2);
    return curve[i] + (curve[i + 1] - curve[i]) * (x - static_cast<float>(i));
}

Color ColorFactor(const std::vector<ParticleSystem::ColorStop>& stops, float f) {
    if (stops.empty()) return Color::White();
    if (f <= stops.front().time) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        const auto &a = stops[i - 1], &b = stops[i];
        if (f <= b.time) {
            float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (f - a.time) / span : 1.f);
        }
    }
    return stops.back().color;
}

}  // namespace

void ParticleSystem::Load(const Fields& f) {
    Graphic::Load(f);
    raycastTarget = false;
    std::string path = f.String("sprite");
    if (!path.empty()) {
        sprite = Resources::LoadSprite(path);
        if (!sprite) f.Fault("ParticleSystem: sprite '" + path + "' not found; drawing solid squares");
    }
    duration = f.Number("duration", duration);
    loop = f.Bool("loop", loop);
    startLifetime = ReadRange(f, "startLifetime", startLifetime);
    startSpeed = ReadRange(f, "startSpeed", startSpeed);
    startSize = ReadRange(f, "startSize", startSize);
    startRotation = ReadRange(f, "startRotation", startRotation);
    rotationSpeed = ReadRange(f, "rotationSpeed", rotationSpeed);
    startColor = f.GetColor("startColor", startColor);
    blendStartColors = f.Has("startColor2");
    startColor2 = f.GetColor("startColor2", startColor);
    if (f.Has("gravity")) {
        std::vector<float> g = f.Numbers("gravity");
        if (g.size() == 1)
            gravity = {0, g[0]};
        else if (g.size() == 2)
            gravity = {g[0], g[1]};
        else
            f.Fault("ParticleSystem: 'gravity' should be a number (y, up) or [x, y]");
    }
    drag = f.Number("drag", drag);
    std::string s = f.String("shape", "Cone");
    if (s == "Cone")
        shape = Shape::Cone;
    else if (s == "Circle")
        shape = Shape::Circle;
    else
        f.Fault("ParticleSystem: 'shape' should be Cone or Circle, not '" + s + "'");
    angle = f.Number("angle", angle);
    radius = f.Number("radius", radius);
    rateOverTime = f.Number("rateOverTime", rateOverTime);
    rateOverDistance = f.Number("rateOverDistance", rateOverDistance);
    for (auto& b : f.List("bursts")) bursts.push_back({b->Number("time", 0), ReadRange(*b, "count", {1, 1})});
    std::string space = f.String("simulationSpace", "Local");
    if (space == "Local")
        simulationSpace = Space::Local;
    else if (space == "World")
        simulationSpace = Space::World;
    else
        f.Fault("ParticleSystem: 'simulationSpace' should be Local or World, not '" + space + "'");
    if (f.Has("sizeOverLifetime")) sizeOverLifetime = f.Numbers("sizeOverLifetime");
    for (auto& c : f.List("colorOverLifetime"))
        colorOverLifetime.push_back({c->Number("time", 0), c->GetColor("color", Color::White())});
    std::stable_sort(colorOverLifetime.begin(), colorOverLifetime.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.time < b.time; });
    maxParticles = f.Int("maxParticles", maxParticles);
    if (maxParticles < 0 || maxParticles > kMaxParticlesCap) {
        f.Fault("ParticleSystem: 'maxParticles' should be 0 to " + std::to_string(kMaxParticlesCap));
        maxParticles = std::clamp(maxParticles, 0, kMaxParticlesCap);
    }
    playOnAwake = f.Bool("playOnAwake", playOnAwake);
    int sd = f.Int("seed", 0);
    seed = static_cast<uint32_t>(sd);
    if (!(duration > 0)) {
        f.Fault("ParticleSystem: 'duration' should be above 0");
        duration = 1;
    }
}

void ParticleSystem::Awake() {
    raycastTarget = false;
    rng_.seed(seed ? seed : FreshSeed());
    Reserve();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Reserve() {
    maxParticles = std::clamp(maxParticles, 0, kMaxParticlesCap);
    if (particles_.capacity() < static_cast<size_t>(maxParticles))
        particles_.reserve(static_cast<size_t>(maxParticles));
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn fn) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.Reserve();
        if (ps.seed) ps.rng_.seed(ps.seed);
        ps.playing_ = ps.emitting_ = true;
        ps.time_ = 0;
        ps.rateCarry_ = ps.distanceCarry_ = 0;
        ps.hasLastPos_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& ps) {
        ps.playing_ = ps.emitting_ = false;
        if (clear && !ps.particles_.empty()) {
            ps.particles_.clear();
            ++ps.meshStamp_;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.particles_.empty()) return;
        ps.particles_.clear();
        ++ps.meshStamp_;
    });
}

void ParticleSystem::OnAnimationEvent(const std::string& function, const std::string& argument) {
    bool children = argument != "self";
    if (function == "PlayParticles")
        Play(children);
    else if (function == "StopParticles")
        Stop(children);
    else if (function == "ClearParticles")
        Clear(children);
}

Affine ParticleSystem::LocalToSimWorld() const {
    if (!gameObject()) return {};
    Affine w = transform().LocalToWorld();
    if (Canvas* c = canvas()) return c->transform().WorldToLocal() * w;
    return w;
}

float ParticleSystem::Random01() {
    return static_cast<float>(rng_() >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::Emit(int count) {
    Affine toSim = simulationSpace == Space::World ? LocalToSimWorld() : Affine{};
    for (int i = 0; i < count; ++i) Spawn(toSim, toSim.Apply({0, 0}), 0);
}

void ParticleSystem::Spawn(const Affine& toSim, Vec2 origin, float preAge) {
    if (particles_.size() >= static_cast<size_t>(maxParticles)) return;
    Vec2 offset, dir;
    float theta = Random01() * 2 * 3.14159265f;
    if (radius > 0) {
        float r = radius * std::sqrt(Random01());
        offset = {r * std::cos(theta), r * std::sin(theta)};
    }
    if (shape == Shape::Circle) {
        float len = offset.Length();
        dir = len > 1e-4f ? offset / len : Vec2{std::cos(theta), std::sin(theta)};
    } else {
        float a = (90 + (Random01() * 2 - 1) * angle) * kDegToRad;
        dir = {std::cos(a), std::sin(a)};
    }
    Particle p;
    if (simulationSpace == Space::World) {
        offset = toSim.ApplyVector(offset);
        dir = toSim.ApplyVector(dir);
        float len = dir.Length();
        dir = len > 1e-6f ? dir / len : Vec2{0, 1};
    }
    p.position = origin + offset;
    p.velocity = dir * Pick(startSpeed);
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = std::max(0.f, Pick(startSize));
    p.rotation = Pick(startRotation);
    p.rotationSpeed = Pick(rotationSpeed);
    p.color = blendStartColors ? Color::Lerp(startColor, startColor2, Random01()) : startColor;
    if (preAge > 0) {
        if (preAge >= p.lifetime) return;
        p.age = preAge;
        p.velocity += gravity * preAge;
        p.position += p.velocity * preAge;
        p.rotation += p.rotationSpeed * preAge;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    size_t before = particles_.size();
    // Age and move; the dead swap with the last, so the pool never shifts.
    float keep = drag > 0 ? std::exp(-drag * dt) : 1.f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }

    if (emitting_ && gameObject()) {
        Affine toWorld = LocalToSimWorld();
        Affine toSim = simulationSpace == Space::World ? toWorld : Affine{};
        Vec2 here = toWorld.Apply({0, 0});
        Vec2 from = hasLastPos_ ? lastSimPos_ : here;
        // Where the object was at a fraction of this frame, in the simulation space.
        auto originAt = [&](float frac) {
            return simulationSpace == Space::World ? Vec2::Lerp(from, here, frac) : Vec2{0, 0};
        };
        // The frame covers [time_, time_ + dt) of the cycle, and the next cycle's start when it
        // crosses the end of a looping one. ft: seconds into this frame of an emission.
        float cs = time_, ft0 = 0, remaining = dt;
        for (int cycles = 0; cycles < 4 && emitting_; ++cycles) {
            float ce = std::min(cs + remaining, duration);
            for (const Burst& b : bursts)
                if (b.time >= cs && b.time < ce) {
                    float ft = ft0 + (b.time - cs);
                    int n = static_cast<int>(std::lround(Pick(b.count)));
                    for (int i = 0; i < n; ++i) Spawn(toSim, originAt(ft / dt), dt - ft);
                }
            if (rateOverTime > 0) {
                float want = rateOverTime * (ce - cs) + rateCarry_;
                int n = static_cast<int>(std::min(want, static_cast<float>(maxParticles)));
                rateCarry_ = std::min(want - static_cast<float>(n), 1.f);
                for (int i = 0; i < n; ++i) {
                    float ft = ft0 + (ce - cs) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                    Spawn(toSim, originAt(ft / dt), dt - ft);
                }
            }
            remaining -= ce - cs;
            ft0 += ce - cs;
            time_ = ce;
            if (ce < duration) break;
            if (!loop) {
                emitting_ = false;
                break;
            }
            cs = time_ = 0;
            if (!(remaining > 0)) break;
        }
        if (rateOverDistance > 0 && hasLastPos_) {
            float d = Vec2::Distance(from, here);
            float carry = distanceCarry_;
            float want = d * rateOverDistance + carry;
            int n = static_cast<int>(std::min(want, static_cast<float>(maxParticles)));
            distanceCarry_ = std::min(want - static_cast<float>(n), 1.f);
            // The k-th particle leaves where the travelled distance reaches k / rate.
            for (int i = 0; i < n; ++i) {
                float frac =
                    std::clamp((static_cast<float>(i) + 1 - carry) / (d * rateOverDistance), 0.f, 1.f);
                Spawn(toSim, originAt(frac), dt * (1 - frac));
            }
        }
        lastSimPos_ = here;
        hasLastPos_ = true;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
    if (before || !particles_.empty()) ++meshStamp_;
}

void ParticleSystem::PopulateMesh(std::vector<MeshPart>& parts) {
    parts.clear();
    if (particles_.empty()) return;
    TexturePtr texture;
    Rect uv{0, 0, 1, 1};
    float aspect = 1;  // height over width
    if (sprite && !sprite->tiles.empty()) {
        const SpriteTile& tile = sprite->tiles.front();
        texture = tile.texture;
        if (texture && texture->width() > 0 && texture->height() > 0) {
            float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
            uv = {tile.source.x / tw, tile.source.y / th, tile.source.width / tw, tile.source.height / th};
        }
        if (sprite->size.x > 0 && sprite->size.y > 0) aspect = sprite->size.y / sprite->size.x;
    }
    parts.push_back({texture, {}});
    VertexHelper& vh = parts.back().mesh;
    vh.vertices.reserve(particles_.size() * 4);
    vh.indices.reserve(particles_.size() * 6);
    Affine toLocal = simulationSpace == Space::World ? LocalToSimWorld().Inverse() : Affine{};
    const Vec2 uvs[4] = {
        {uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const Particle& p : particles_) {
        float f = p.age / p.lifetime;
        float size = p.size * SizeFactor(sizeOverLifetime, f);
        if (!(size > 0)) continue;
        Color c = p.color * ColorFactor(colorOverLifetime, f) * color;
        if (!(c.a > 0)) continue;
        float r = p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        Vec2 ax{cs * size, sn * size}, ay{-sn * size * aspect, cs * size * aspect};
        int base = vh.currentVertCount();
        for (int k = 0; k < 4; ++k) {
            Vec2 sim = p.position + ax * corners[k].x + ay * corners[k].y;
            vh.AddVert(toLocal.Apply(sim), c, uvs[k]);
        }
        vh.AddTriangle(base, base + 1, base + 2);
        vh.AddTriangle(base, base + 2, base + 3);
    }
}

}  // namespace eng
