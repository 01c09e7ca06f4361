#pragma once
// The brush of a painting board. Held, it follows the pointer and every frame stamps a
// copy of the template "P_DepthMask" under "Ps_MaskClone" 0.2 m left of and 0.35 m
// below its pivot at z 0, keeping "SoundPaint" going; let go, it plays "BallParticle".
// It defines no end: scenes hook its notifications.
//
// Stamps stay bounded however long the brush is held: the newest kLiveStamps stay as
// they were made; an older one is kept only when its kBakeCell square holds no kept
// stamp yet, so the picture looks the same while the number of stamps grows with the
// area painted, not the time. stampCount counts every frame's stamp.

#include <cstdint>
#include <deque>
#include <unordered_set>

#include "game/activities/PointerDrag.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

class DragColor : public engine::Component, public PointerDrag {
 public:
  static constexpr const char* kTypeName = "DragColor";
  static constexpr std::size_t kLiveStamps = 120;  // two seconds of painting at 60 frames a second
  static constexpr float kBakeCell = 0.05f;        // metres

  static void Describe(engine::ClassBuilder<DragColor>& c) {
    DescribeDrag(c);
    c.Field("MaskClones", &DragColor::MaskClones).Doc("stamp container; replaced at every press by \"Ps_MaskClone\"");
    c.Field("MaskObject", &DragColor::MaskObject).Doc("stamp template; replaced at every press by \"P_DepthMask\"");
    c.Field("stampCount", &DragColor::stampCount).RunTime().Doc("stamps made, one per drag frame");
  }

  engine::Ref<engine::GameObject> MaskClones;
  engine::Ref<engine::GameObject> MaskObject;
  int stampCount = 0;

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

 private:
  void Stamp(engine::Vector3 at);
  void Retire(engine::GameObject& stamp);

  std::deque<engine::Ref<engine::GameObject>> live_;
  std::unordered_set<std::int64_t> kept_cells_;
};

}  // namespace game
