#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Picture.h"

namespace frock {

class Object;

struct Sprite {
    PictureRef picture;
    Vec2 size{1, 1};  // drawn size in world units at scale 1
    Colour colour;
    int order = 0;  // higher is drawn in front
    // Drawn among the interface's widgets by `order`, over those of lower
    // order, and pressed before them where it lies over them: a tool the
    // child can leave anywhere is never lost under a button.
    bool overInterface = false;
};

// How an image widget reveals itself as its fill amount grows.
enum class FillMethod { None, Horizontal, HorizontalRight, Vertical, VerticalTop, Radial };

struct Image {
    PictureRef picture;
    Vec2 size{1, 1};
    Colour colour;
    FillMethod method = FillMethod::None;
    int order = 0;
    // On a canvas an image takes the finger from what lies under it; a hint
    // drawn over a button must not.
    bool stopsFinger = true;

    float fill() const { return fill_; }
    void setFill(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

  private:
    float fill_ = 1;
};

enum class Align { Left, Centre, Right };

struct Text {
    std::string text;
    float size = 0.4f;  // letter height in canvas units
    Colour colour;
    Align align = Align::Centre;
    Vec2 box{4, 1};
    int order = 0;
};

// What a button does when tapped: a behaviour operation on some object,
// with or without an int argument.
struct Click {
    ObjectRef target;
    std::string object;
    std::string behaviour;
    std::string operation;
    std::optional<int> arg;
};

struct Button {
    Vec2 size{1, 1};
    // A round button takes the finger only inside the ellipse its size spans,
    // so round pictures side by side do not take each other's presses.
    bool round = false;
    bool interactable = true;
    std::vector<Click> onClick;
    // The squash a finger gives a button, in seconds left to run.
    float squash = 0;
};

// A canvas lays out its descendants in screen space: canvas units match
// world units of the default camera (9.6 x 6.4), times the scale factor.
struct Canvas {
    float scaleFactor = 1;
};

class Audio;

struct SoundSource {
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnEnable = false;
    bool music = false;  // heard at the music's volume rather than the sounds'

    bool enabled() const { return enabled_; }
    bool playing() const { return remaining_ > 0 || (loop && started_); }
    // As the scene file sets it, before the source has ever played.
    void setInitiallyEnabled(bool on) { enabled_ = on; }

  private:
    friend class Audio;
    bool enabled_ = true;
    bool started_ = false;
    double remaining_ = 0;  // seconds of the clip still to play
    int channel_ = -1;
};

struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, spin = 0, angle = 0;
};

struct ParticleEffect {
    PictureRef picture;
    int count = 16;
    float lifetime = 0.9f;
    float speed = 2.5f;
    float size = 0.3f;
    float gravity = -3.0f;
    Colour colour;
    int order = 100;
    std::vector<Particle> live;  // reserved at load so a burst never allocates
    Vec3 origin;
};

// A looped picture sequence and/or a steady spin, running only while enabled.
struct Animator {
    std::vector<PictureRef> frames;
    float fps = 8;
    float spin = 0;  // degrees per second
    bool enabled = false;
    float clock = 0;
};

enum class ShapeKind { Box, Circle, Capsule, Polygon };

struct Collider {
    ShapeKind shape = ShapeKind::Box;
    Vec2 size{1, 1};      // box and capsule
    float radius = 0.5f;  // circle
    // Polygon: a convex outline about the offset, in the object's frame. A
    // fixed array, as the physics copies colliders every step.
    static constexpr int kMostPoints = 8;
    std::array<Vec2, kMostPoints> points{};
    int pointCount = 0;
    Vec2 offset;
    bool trigger = true;
    bool enabled = true;
    // Set for a collider that carries what lies on it along its surface.
    std::optional<float> surfaceSpeed;
    bool surfaceDriveOn = false;
    std::uint32_t id = 0;  // stable identity for the physics mirror
};

// A pick-only box: the finger finds the object, physics never sees it.
struct PickBox {
    Vec2 size{1, 1};
    Vec2 offset;
    bool enabled = true;
};

enum class BodyKind { Dynamic, Kinematic, Static };

// Fields go one way each. What the body is (its kind, gravity and what it
// holds still) the scene file sets and game code changes through BodyRef's
// verbs; the physics step only reads it. The velocity goes the other way:
// the step reports it, and a velocity the game asks for is applied at the
// next step.
class Body {
  public:
    BodyKind kind = BodyKind::Dynamic;
    float gravityScale = 1;
    bool freezePosition = false;
    bool freezeRotation = false;

    // As the last step left it.
    Vec2 velocity() const { return velocity_; }
    // Applied at the next step, over what the body would have had.
    void setVelocity(Vec2 v) { askedVelocity_ = v; }

  private:
    friend class Physics;
    Vec2 velocity_;
    std::optional<Vec2> askedVelocity_;
};

}  // namespace frock
