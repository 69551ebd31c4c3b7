#pragma once
// A small particle emitter drawn in the UI under its canvas: one mesh of textured quads, built from
// a particle pool sized once (maxParticles), so a frame allocates nothing per particle.
//
// Prefab fields (a range is a number or [min, max]; each particle picks at random inside it):
//   "sprite": "Art/Effects/glow_dot"     the picture of every particle (none: solid squares)
//   "duration": 1, "loop": true           one cycle of emission, in seconds
//   "startLifetime", "startSpeed", "startSize", "startRotation" (degrees), "rotationSpeed" (deg/s)
//   "startColor", "startColor2"           with startColor2 each particle blends the two at random
//   "gravity": -900 or [x, y]             units / s^2, y up
//   "drag": 0                              velocity lost per second, as a rate (2: down to 13% in 1 s)
//   "shape": "Cone" | "Circle"            Cone: around the object's up within "angle" degrees either
//                                          side; Circle: outwards from the centre; both start inside
//                                          "radius"
//   "rateOverTime": 10                     particles per second
//   "rateOverDistance": 0                  particles per unit the object moves (a trail)
//   "bursts": [{"time": 0, "count": 30}]   count is a range too
//   "simulationSpace": "Local" | "World"  World: particles stay where they were emitted while the
//                                          object moves (world is the canvas's space)
//   "sizeOverLifetime": [1, 0]             size factors spread evenly over the life
//   "colorOverLifetime": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]
//                                          multiplies the start colour
//   "maxParticles": 200, "playOnAwake": true
//   "seed": 0                              non-zero: every Play draws the same numbers
// The Graphic's colour tints every particle. Units are the canvas's. An Animator on the same
// object can time it: clip events "PlayParticles", "StopParticles" and "ClearParticles" (the
// argument "self" leaves the children out).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

class ParticleSystem : public Graphic, public IAnimationEventReceiver {
public:
    struct Range {
        float min = 0, max = 0;
    };
    struct Burst {
        float time = 0;
        Range count;
    };
    struct ColorStop {
        float time = 0;
        Color color;
    };
    enum class Shape { Cone, Circle };
    enum class Space { Local, World };

    struct Particle {
        Vec2 position;  // in the simulation space
        Vec2 velocity;
        float age = 0, lifetime = 1;
        float size = 10, rotation = 0, rotationSpeed = 0;
        Color color;
    };

    SpritePtr sprite;
    float duration = 1;
    bool loop = true;
    Range startLifetime{1, 1}, startSpeed{100, 100}, startSize{20, 20}, startRotation{0, 0},
        rotationSpeed{0, 0};
    Color startColor = Color::White();
    Color startColor2 = Color::White();
    bool blendStartColors = false;  // startColor2 given
    Vec2 gravity{0, 0};
    float drag = 0;
    Shape shape = Shape::Cone;
    float angle = 25, radius = 0;
    float rateOverTime = 10, rateOverDistance = 0;
    std::vector<Burst> bursts;
    Space simulationSpace = Space::Local;
    std::vector<float> sizeOverLifetime;       // empty: constant
    std::vector<ColorStop> colorOverLifetime;  // empty: constant
    int maxParticles = 200;
    bool playOnAwake = true;
    uint32_t seed = 0;

    // Starts emitting from the cycle's start; particles already out keep flying.
    void Play(bool withChildren = true);
    // Stops emitting; clear: the particles are gone at once, else they live out their lives.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emitting, or particles of the last Play still out.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Moves the simulation by dt seconds (Update does this with deltaTime).
    void Simulate(float dt);

    void OnAnimationEvent(const std::string& function, const std::string& argument) override;
    void PopulateMesh(std::vector<MeshPart>& parts) override;
    bool Raycast(Vec2) const override { return false; }
    void Load(const Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    uint64_t ContentStamp() const override { return meshStamp_; }

private:
    template <class Fn>
    void ForTree(bool withChildren, Fn fn);
    // The object's local space to the simulation's world (the canvas's space; screen without one).
    Affine LocalToSimWorld() const;
    float Random01();
    float Pick(Range r) { return r.min + (r.max - r.min) * Random01(); }
    void Spawn(const Affine& toSim, Vec2 originLocal, float preAge);
    void Reserve();

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float time_ = 0;       // into the current cycle
    float rateCarry_ = 0;  // fractions of a particle carried to the next frame
    float distanceCarry_ = 0;
    Vec2 lastSimPos_;  // the object's pivot in world space at the last step
    bool hasLastPos_ = false;
    bool playing_ = false, emitting_ = false;
    uint64_t meshStamp_ = 0;
};

}  // namespace eng
