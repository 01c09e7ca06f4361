/*
 * Pairs pieces with slots at the start, then tests the pairs' boxes each frame and places the
 * piece in play once it meets its slot. A placement draws the next piece, so play moves on only
 * through Place(). The tags hold the state: a waiting piece becomes "1" when drawn and "2" when
 * placed. Start() draws nothing, so the first piece must get its "1" elsewhere.
 */
#include "game/activities/JigSaw.h"

#include <algorithm>

#include "game/activities/NamedComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

constexpr const char* kInPlay = "1";
constexpr const char* kPlaced = "2";

bool IsWaiting(const engine::Ref<engine::GameObject>& piece) {
  return piece && !piece->CompareTag(kInPlay) && !piece->CompareTag(kPlaced);
}

}  // namespace

void JigSaw::Start() {
  settledObjects.clear();
  setUpObjects.clear();
  const engine::GameObject* slots = GetWorld().FindByName("settledObjects");
  const engine::GameObject* pieces = GetWorld().FindByName("setUpObjects");
  if (slots == nullptr || pieces == nullptr) return;
  // The shorter child list sets the length, which keeps both lists matched index for index: 22
  // pieces and 20 slots give 20 pairs.
  for (std::size_t i = 0; i < slots->Children().size() && i < pieces->Children().size(); ++i) {
    setUpObjects.emplace_back(pieces->Children()[i]);
    settledObjects.emplace_back(slots->Children()[i]);
  }
}

void JigSaw::Update() {
  for (std::size_t i = 0; i < setUpObjects.size(); ++i) {
    engine::GameObject* piece = setUpObjects[i].Get();
    engine::GameObject* slot = settledObjects[i].Get();
    if (piece == nullptr || slot == nullptr) return;
    const engine::Collider* piece_collider = piece->GetComponent<engine::Collider>();
    const engine::Collider* slot_collider = slot->GetComponent<engine::Collider>();
    if (piece_collider == nullptr || slot_collider == nullptr) return;
    // Boxes that only touch count as meeting.
    if (!piece_collider->GetBounds().Intersects(slot_collider->GetBounds()) || !piece->CompareTag(kInPlay)) continue;
    // A piece drawn during this call is tested in the same pass if its index is higher, otherwise
    // from the next frame.
    if (!Place(*piece, *slot)) return;
  }
}

bool JigSaw::Place(engine::GameObject& piece, engine::GameObject& slot) {
  // Tagged first, so that later frames and the draw of the next piece both pass over it.
  piece.SetTag(kPlaced);
  StartRoutine(starsAnim(&slot));
  ++objCounter;
  engine::Renderer* piece_look = piece.GetComponent<engine::Renderer>();
  engine::Renderer* slot_look = slot.GetComponent<engine::Renderer>();
  if (piece_look == nullptr || slot_look == nullptr) return false;
  piece_look->SetEnabled(false);
  slot_look->SetEnabled(true);
  engine::Tween::PunchScale(slot).X(0.2f).Y(0.2f).Time(1).Start();
  piece.SetActive(false);

  // With 22 pairs, placements 1 to 21 draw another piece and the 22nd sends the message.
  if (objCounter != static_cast<int>(setUpObjects.size())) {
    postPieceAdjusting();
  } else if (!CompleteionCallBack.empty()) {
    SendMessage(CompleteionCallBack);
  }
  return true;
}

bool JigSaw::AnyWaitingPiece() const {
  const std::size_t reach = std::min<std::size_t>(setUpObjects.size(), kDrawnPieces);
  return std::any_of(setUpObjects.begin(), setUpObjects.begin() + static_cast<std::ptrdiff_t>(reach), IsWaiting);
}

void JigSaw::postPieceAdjusting() {
  // The loop below retries until it hits a waiting piece, so it may start only when one is within
  // reach of the draw.
  if (!AnyWaitingPiece()) return;
  engine::GameObject* piece = nullptr;
  while (piece == nullptr) {
    const int r = engine::Random::Range(0, kDrawnPieces);
    engine::Log::Info("random piece is " + std::to_string(r));
    // The bound is tested before the index is used: with 10 pairs, a draw of 15 is thrown away and
    // repeated.
    if (r < static_cast<int>(setUpObjects.size()) && IsWaiting(setUpObjects[r])) piece = setUpObjects[r].Get();
  }
  piece->SetTag(kInPlay);

  engine::AudioSource* think = NamedComponent<engine::AudioSource>(GetWorld(), "thinkSound");
  if (think == nullptr) return;
  think->PlayDelayed(0.5f);
  const engine::GameObject* presentation = GetWorld().FindByName("pPos");
  if (presentation == nullptr) return;
  const engine::Vector3 at = presentation->GetTransform().Position();
  engine::Tween::MoveTo(*piece).X(at.x).Y(at.y).Time(1).Ease(engine::EaseType::easeInOutBack).Start();
  engine::Tween::RotateTo(*piece).Z(900).Speed(220).Ease(engine::EaseType::linear).Start();
}

engine::Routine JigSaw::starsAnim(engine::Ref<engine::GameObject> obj) {
  // The upper bound is exclusive, as in the draw of pieces, so the names run from SPARKLE1 to
  // SPARKLE4.
  const int k = engine::Random::Range(1, 5);
  engine::AudioSource* sparkle = NamedComponent<engine::AudioSource>(GetWorld(), "SPARKLE" + std::to_string(k));
  if (sparkle == nullptr) co_return;
  sparkle->Play();
  engine::GameObject* star = GetWorld().FindByName("newStar");
  engine::ParticleSystem* burst = star != nullptr ? star->GetComponent<engine::ParticleSystem>() : nullptr;
  if (burst == nullptr || !obj) co_return;
  star->GetTransform().SetPosition(obj->GetTransform().Position());
  burst->Play();
  co_await engine::WaitForSeconds{0.5f};
  // Looked up anew, since a raw pointer kept across the wait might no longer be valid.
  if (auto* again = NamedComponent<engine::ParticleSystem>(GetWorld(), "newStar")) again->Stop();
}

}  // namespace game
