// The touch activities: a painting frame after the brush has been held for a second and
// for ten minutes of game time (its cost and the stamps it keeps must not grow with the
// time held), and the jigsaw's per-frame contact test over 22 pieces.

#include <cmath>
#include <memory>
#include <string>

#include "BenchCommon.h"
#include "game/activities/DragColor.h"
#include "game/activities/JigSaw.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PointerRouter.h"

namespace {

constexpr float kPixelsPerMetre = 72;  // an orthographic size of 5 on a 720-pixel screen

// A painting board in a world with the input phase and the pointer router.
class PaintingBoard {
 public:
  PaintingBoard() {
    engine::Input::Reset();
    engine::Physics::ResetSettings();
    engine::Screen::SetSize(1280, 720);
    world.AddSystem(engine::FramePhase::Input, &system);
    world.AddSystem(engine::FramePhase::Pointer, &router);
    engine::GameObject* camera = world.CreateObject("BoardCamera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -10});
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographic(true);
    lens->SetOrthographicSize(5);
    clones = world.CreateObject("Ps_MaskClone");
    world.CreateObject("P_DepthMask")->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Quad;
    world.BeginBatch();
    auto* paint = world.CreateObject("SoundPaint")->AddComponent<engine::AudioSource>();
    engine::DecodedSound sound{1, 8000, std::vector<std::int16_t>(4000, 0)};
    paint->clip = {"Paint", std::make_shared<const engine::AudioClip>("Paint", std::move(sound))};
    paint->playOnAwake = false;
    world.CreateObject("BallParticle")->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    world.EndBatch();
    brush = world.CreateObject("Brush");
    brush->GetTransform().SetPosition({2, 0, 0});  // where the circle begins
    brush->AddComponent<engine::BoxCollider>();
    brush->AddComponent<game::DragColor>();
    world.Step(bench::kFrameTicks);
    input.Queue([](engine::InputFeed& feed) {
      feed.MouseMoveTo({640 + 2 * kPixelsPerMetre, 360});
      feed.MouseButtonDown(0);
    });
    world.Step(bench::kFrameTicks);
  }
  ~PaintingBoard() { engine::Input::Reset(); }
  PaintingBoard(const PaintingBoard&) = delete;
  PaintingBoard& operator=(const PaintingBoard&) = delete;

  // One frame with the pointer on a circle of 2 m, once round in 4 s.
  void Frame() {
    const double angle = static_cast<double>(frame_++) * 2 * 3.14159265358979 / 240;
    const engine::Vector2 at{640 + 2 * kPixelsPerMetre * static_cast<float>(std::cos(angle)),
                             360 + 2 * kPixelsPerMetre * static_cast<float>(std::sin(angle))};
    input.Queue([at](engine::InputFeed& feed) { feed.MouseMoveTo(at); });
    world.Step(bench::kFrameTicks);
  }

  engine::World world;
  engine::ScriptedInput input;
  engine::InputSystem system{&input};
  engine::PointerRouter router;
  engine::GameObject* clones = nullptr;
  engine::GameObject* brush = nullptr;

 private:
  std::int64_t frame_ = 0;
};

// range(0): seconds the brush has already been held.
void BM_Painting_HeldFrame(benchmark::State& state) {
  PaintingBoard board;
  for (std::int64_t i = 0; i < state.range(0) * 60; ++i) board.Frame();
  const std::size_t objects_before = board.world.ObjectCount();
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) board.Frame();
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  state.counters["stamps_kept"] = static_cast<double>(board.clones->Children().size());
  state.counters["objects_grown"] = static_cast<double>(board.world.ObjectCount()) - static_cast<double>(objects_before);
}
// The same 60 frames: the first second of a stroke, its second minute or its eleventh.
BENCHMARK(BM_Painting_HeldFrame)->Arg(0)->Arg(60)->Arg(600)->Iterations(60)->Repetitions(30)->ReportAggregatesOnly(true);

// 22 pieces lying apart from their slots, one in play: the test reads 44 boxes and
// places nothing.
void BM_JigSaw_ContactTest22Pieces(benchmark::State& state) {
  engine::World world;
  engine::GameObject* pieces = world.CreateObject("setUpObjects");
  engine::GameObject* slots = world.CreateObject("settledObjects");
  for (int i = 0; i < game::JigSaw::kDrawnPieces; ++i) {
    const float x = -30.0f + 2.0f * static_cast<float>(i);
    engine::GameObject* piece = world.CreateObject("Piece", pieces);
    piece->GetTransform().SetPosition({x, 3, 0});
    piece->AddComponent<engine::BoxCollider>();
    piece->SetTag(i == 0 ? "1" : "Untagged");
    engine::GameObject* slot = world.CreateObject("Slot", slots);
    slot->GetTransform().SetPosition({x, -3, 0});
    slot->AddComponent<engine::BoxCollider>();
  }
  auto* jigsaw = world.CreateObject("Board")->AddComponent<game::JigSaw>();
  world.Step(bench::kFrameTicks);
  for (auto _ : state) jigsaw->Update();
  if (jigsaw->objCounter != 0) state.SkipWithError("a piece was placed");
}
BENCHMARK(BM_JigSaw_ContactTest22Pieces);

}  // namespace
