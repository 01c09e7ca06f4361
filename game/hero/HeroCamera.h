#pragma once
// Places and turns the gameplay camera around the player character after every frame:
// first person at the head bone, third person behind and above with zoom and collision,
// or an orbit around a character standing still. Sits on the character's own object;
// the camera it moves is a separate object. Keys "1", "2" and "3" pick the mode; the
// look area and the "Mouse Y" axis turn the view, the scroll wheel zooms.
//
// Pitch input of a frame is added after that frame's rotation is built, so it shows,
// clamped, one frame later.
//
// Behind her, the camera is kept out of what it meets by a sphere cast along the line it
// stands on, as wide as its near plane reaches, so no wall or counter cuts into the view.
// In first person the eye is kept as clear, from over her middle. First person lasts
// until another mode is chosen, standing still included.

#include "game/hero/CamInput.h"
#include "game/hero/CameraState.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector2.h"
#include "platform/physics/LayerMask.h"

namespace game {

class FixedTouchField;
class HeroCtrl;

class HeroCamera : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HeroCamera";
  static void Describe(engine::ClassBuilder<HeroCamera>& c);

  int collisionLayers = engine::LayerMask::kEverything;
  float heroHeight = 2;
  float heroDistance = 5;
  float minDistance = 2;
  float maxDistance = 10;
  int zoomRate = 200;
  float zoomDampening = 5;
  float xSpeed = 200;
  float ySpeed = 200;
  bool invertMouseY = false;
  float offsetFromWall = 0.1f;
  float fpsCamDist = -0.15f;
  float fpsCamHeight = 0.5f;
  bool useIdleOrbit = true;
  engine::Vector2 LookAxis;
  engine::Ref<FixedTouchField> LookPanel;
  CameraState camState = CameraState::ThirdPerson;
  engine::Ref<engine::Transform> cam;
  engine::Ref<engine::Transform> hero;
  engine::Ref<engine::Transform> headBone;
  int minAngleY = -50;
  int maxAngleY = 60;
  float xAngl = 0;
  float yAngl = 0;
  float curDist = 0;
  float desDist = 0;
  float finalDist = 0;
  engine::Ref<HeroCtrl> hCtrl;
  CamInput camInput;

  // Brings an angle beyond a full turn back by one turn, then clamps it.
  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void LateUpdate() override;

 private:
  void ReadInput();
  void SetFieldOfView(float degrees) const;
  void IdleOrbit();
  void TurnHeading();
  void AddPitchInput();
  void PlaceFirstPerson();
  void PlaceBehind();
  // The eye drawn back towards her middle where its near plane would reach into a wall.
  engine::Vector3 ClearOfWalls(engine::Vector3 eye) const;
  float NearPlaneReach() const;
};

}  // namespace game
