#pragma once
// An activity board for tests: the pointer router over a 1280×720 screen and an
// orthographic main camera at z −10 that shows 72 pixels to the metre, the screen's
// centre on the world's origin, with the events of the run recorded.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "tests/platform/ui/UITestWorld.h"
#include "tests/support/EventRecorder.h"

namespace game::test {

inline constexpr float kPixelsPerMetre = 72;

class Board {
 public:
  Board() {
    engine::Physics::ResetSettings();
    engine::Random::Seed(7);
    engine::GameObject* camera = ui.world.CreateObject("BoardCamera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -10});
    lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographic(true);
    lens->SetOrthographicSize(5);
  }

  static engine::Vector2 Pixel(float x, float y) { return {640 + x * kPixelsPerMetre, 360 + y * kPixelsPerMetre}; }

  engine::GameObject* Make(const std::string& name, engine::Vector3 at = {}, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = ui.world.CreateObject(name, parent);
    object->GetTransform().SetPosition(at);
    return object;
  }
  engine::GameObject* Touchable(const std::string& name, engine::Vector3 at, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = Make(name, at, parent);
    object->AddComponent<engine::BoxCollider>();
    return object;
  }
  // A silent source with a clip of `seconds` (a whole number of frames at 8000 Hz).
  engine::AudioSource* Sound(const std::string& name, double seconds = 0.1) {
    ui.world.BeginBatch();
    engine::AudioSource* source = Make(name)->AddComponent<engine::AudioSource>();
    engine::DecodedSound sound{1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 0)};
    source->clip = {name, std::make_shared<const engine::AudioClip>(name, std::move(sound))};
    source->playOnAwake = false;
    ui.world.EndBatch();
    return source;
  }
  engine::ParticleSystem* Particles(const std::string& name) {
    ui.world.BeginBatch();
    engine::ParticleSystem* system = Make(name)->AddComponent<engine::ParticleSystem>();
    system->playOnAwake = false;
    ui.world.EndBatch();
    return system;
  }

  // The audio or particle calls made on one object, as "action" strings.
  std::vector<std::string> Calls(const char* event, const char* key, const std::string& path) const {
    std::vector<std::string> actions;
    for (const engine::EventFields& fields : events.Named(event)) {
      if (fields[key] == path) actions.push_back(fields["action"].get<std::string>());
    }
    return actions;
  }

  void Frames(int count = 1) { ui.Frames(count); }

  engine::test::EventRecorder events;
  engine::test::UITestWorld ui;
  engine::Camera* lens = nullptr;
};

// Counts the notifications of a drag component.
struct Notifications {
  int down = 0;
  int move = 0;
  int up = 0;

  template <class Drag>
  void Watch(Drag& drag, const engine::Component& owner) {
    drag.ActionDownEvent.Subscribe(owner, [this] { ++down; });
    drag.ActionMoveEvent.Subscribe(owner, [this] { ++move; });
    drag.ActionUpEvent.Subscribe(owner, [this] { ++up; });
  }
};

}  // namespace game::test
