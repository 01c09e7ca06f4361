/*
 * Turns look input into a heading and a pitch, and those into the camera's position and rotation.
 * Each LateUpdate reads the input, then settles the mode, then runs the placing method of that
 * mode, so a mode key takes effect in the frame it goes down. The modes share xAngl, yAngl and
 * desDist: the view direction carries over a switch, while first person overwrites the zoom
 * distance. IdleOrbit also reaches into the hero's controller, taking away and giving back its
 * permission to turn her.
 */
#include "game/hero/HeroCamera.h"

#include <cmath>

#include "game/hero/FixedTouchField.h"
#include "game/hero/HeroCtrl.h"
#include "platform/camera/Camera.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kFirstPersonFieldOfView = 80;
constexpr float kFieldOfView = 70;
// The look speeds are scaled by a fixed step, not by the frame time.
constexpr float kLookStep = 0.02f;
constexpr float kIdleTurnRate = 35;

// Depth first, the root included: the last transform with the name wins.
engine::Transform* LastNamed(engine::GameObject& object, std::string_view name) {
  engine::Transform* found = object.Name() == name ? &object.GetTransform() : nullptr;
  for (engine::GameObject* child : object.Children()) {
    if (engine::Transform* below = LastNamed(*child, name)) found = below;
  }
  return found;
}

}  // namespace

void HeroCamera::Describe(engine::ClassBuilder<HeroCamera>& c) {
  c.Field("collisionLayers", &HeroCamera::collisionLayers).Doc("layer mask of what pushes the camera in; leave the hero's out");
  c.Field("heroHeight", &HeroCamera::heroHeight).Doc("units: behind her, the camera turns about the point heroHeight / 1.2 above her origin");
  c.Field("heroDistance", &HeroCamera::heroDistance).Doc("initial camera distance, units");
  c.Field("minDistance", &HeroCamera::minDistance).Doc("nearest zoom distance, units");
  c.Field("maxDistance", &HeroCamera::maxDistance).Doc("farthest zoom distance, units");
  c.Field("zoomRate", &HeroCamera::zoomRate).Doc("zoom speed factor");
  c.Field("zoomDampening", &HeroCamera::zoomDampening).Doc("per second: how the distance follows the zoom; 0 or less: not at all");
  c.Field("xSpeed", &HeroCamera::xSpeed).Doc("heading speed factor");
  c.Field("ySpeed", &HeroCamera::ySpeed).Doc("pitch speed factor");
  c.Field("invertMouseY", &HeroCamera::invertMouseY);
  c.Field("offsetFromWall", &HeroCamera::offsetFromWall).Doc("gap kept to an obstacle, units; below 0 she sees into it");
  c.Field("fpsCamDist", &HeroCamera::fpsCamDist).Doc("first person: units behind the head (negative: in front)");
  c.Field("fpsCamHeight", &HeroCamera::fpsCamHeight).Doc("first person: units above the head bone, where her eyes are");
  c.Field("useIdleOrbit", &HeroCamera::useIdleOrbit).Doc("orbit a character standing still");
  c.Field("LookAxis", &HeroCamera::LookAxis).RunTime().Doc("the look area's drag of this frame, pixels");
  c.Field("LookPanel", &HeroCamera::LookPanel).Required().Doc("the touch look area");
  c.Field("camState", &HeroCamera::camState);
  c.Field("cam", &HeroCamera::cam)
      .Required()
      .Check([](const engine::Ref<engine::Transform>& camera) {
        // An empty reference passes here, since Required already covers it; this only rejects an
        // object without a Camera.
        return !camera || camera->GetComponent<engine::Camera>() != nullptr ? "" : "must carry a Camera";
      })
      .Doc("the camera object it moves");
  c.Field("hero", &HeroCamera::hero).RunTime().Doc("set up: the character's own transform");
  c.Field("headBone", &HeroCamera::headBone).Doc("first person's anchor; found by the name \"head\" when empty");
  c.Field("minAngleY", &HeroCamera::minAngleY).Doc("lowest pitch, degrees");
  c.Field("maxAngleY", &HeroCamera::maxAngleY).Doc("highest pitch, degrees");
  c.Field("xAngl", &HeroCamera::xAngl).RunTime().Doc("heading, degrees");
  c.Field("yAngl", &HeroCamera::yAngl).RunTime().Doc("pitch, degrees");
  c.Field("curDist", &HeroCamera::curDist).RunTime().Doc("actual distance, units");
  c.Field("desDist", &HeroCamera::desDist).RunTime().Doc("wanted distance, units");
  c.Field("finalDist", &HeroCamera::finalDist).RunTime().Doc("distance after collision, units");
  c.Field("hCtrl", &HeroCamera::hCtrl).RunTime().Doc("set up: the controller on the same object");
  c.Field("camInput", &HeroCamera::camInput).RunTime();
}

float HeroCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  // One turn at most is taken off: with limits -50 and 60, 370 becomes 10, while 200 is simply
  // held at 60.
  if (angle > 360) angle -= 360;
  return engine::Mathf::Clamp(angle, min, max);
}

void HeroCamera::Start() {
  hero = &GetTransform();
  hCtrl = GetComponent<HeroCtrl>();
  // Crosswise: the camera's X angle becomes the heading and its Y angle the pitch, the
  // pairing the scenes' camera placements are made for.
  if (cam) {
    const Vector3 euler = cam->EulerAngles();
    xAngl = euler.x;
    yAngl = euler.y;
  }
  // Starting all three equal leaves the first frame no gap to ease over, as long as heroDistance
  // lies within the zoom limits.
  curDist = desDist = finalDist = heroDistance;
  engine::Input::SetCursorVisible(false);
  if (!headBone) headBone = LastNamed(Owner(), "head");
}

void HeroCamera::LateUpdate() {
  ReadInput();
  // Input is read even without a camera, so LookAxis and camInput stay current. The methods below
  // dereference cam unchecked and rely on this return.
  if (!cam) return;
  // With several keys down in one frame, first person wins over orbit and orbit over third person.
  // IdleOrbit runs only in frames without a mode key, so with useIdleOrbit on, an orbit chosen
  // while she walks turns back to third person in the next such frame.
  if (camInput.doFPS) {
    SetFieldOfView(kFirstPersonFieldOfView);
    camState = CameraState::FirstPerson;
  } else if (camInput.doOrbit) {
    SetFieldOfView(kFieldOfView);
    camState = CameraState::Orbit;
  } else if (camInput.do3rdP) {
    SetFieldOfView(kFieldOfView);
    camState = CameraState::ThirdPerson;
  } else if (useIdleOrbit) {
    IdleOrbit();
  }
  switch (camState) {
    case CameraState::FirstPerson:
      PlaceFirstPerson();
      break;
    case CameraState::ThirdPerson:
    case CameraState::Orbit:
      PlaceBehind();
      break;
  }
}

void HeroCamera::ReadInput() {
  // Found by name once: read every frame.
  static const engine::InputKey first_person = engine::InputKey::Key("1"), orbit = engine::InputKey::Key("2"),
                                third_person = engine::InputKey::Key("3"), shift = engine::InputKey::Key("left shift");
  LookAxis = LookPanel ? LookPanel->TouchDist : engine::Vector2{};
  camInput.doFPS = engine::Input::GetKeyDown(first_person);
  camInput.doOrbit = engine::Input::GetKeyDown(orbit);
  camInput.do3rdP = engine::Input::GetKeyDown(third_person);
  camInput.doLShift = engine::Input::GetKey(shift);
  camInput.mX = LookAxis.x / 10;
  camInput.mSW = engine::Input::GetAxis("Mouse ScrollWheel");
}

// Reached by the mode keys only: Start and IdleOrbit leave the field of view as it is.
void HeroCamera::SetFieldOfView(float degrees) const {
  if (auto* camera = cam->GetComponent<engine::Camera>()) camera->SetFieldOfView(degrees);
}

void HeroCamera::IdleOrbit() {
  // Looking through her eyes is chosen, not fallen into: standing still keeps it.
  if (!hCtrl || camState == CameraState::FirstPerson) return;
  if (hCtrl->v == 0 && hCtrl->h == 0) {
    // HeroCtrl's on-foot handler calls LookTurn only while this is set, so the view can circle her
    // without her turning along.
    hCtrl->canRotate = false;
    camState = CameraState::Orbit;
  } else if (camState == CameraState::Orbit) {
    const Quaternion heading = Quaternion::Euler(0, cam->EulerAngles().y, 0);
    // This branch runs for a single frame, as the state leaves Orbit below. At 1/60 s she is
    // brought about 0.58 of the way to the camera's heading; from 1/35 s upward, all the way.
    const float t = engine::Mathf::Min(1.0f, kIdleTurnRate * engine::Time::DeltaTime());
    hero->SetRotation(Quaternion::Lerp(hero->Rotation(), heading, t));
    hCtrl->canRotate = true;
    camState = CameraState::ThirdPerson;
  }
}

// At the default speed a drag of 50 pixels gives mX 5 and turns the heading by 5 * 200 * 0.02 = 20
// degrees. The sum is neither wrapped nor clamped.
void HeroCamera::TurnHeading() { xAngl += camInput.mX * xSpeed * kLookStep; }

void HeroCamera::AddPitchInput() {
  const float d = engine::Input::GetAxis("Mouse Y") * ySpeed * kLookStep;
  yAngl += invertMouseY ? d : -d;
}

void HeroCamera::PlaceFirstPerson() {
  // Overwrites the zoom distance, so on leaving first person PlaceBehind clamps from this value:
  // with the defaults, -0.15 comes back as minDistance, 2.
  desDist = fpsCamDist;
  TurnHeading();
  // Narrower than behind her: the default limits -50 and 60 become about -33.3 and 54.5.
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY) / 1.5f, static_cast<float>(maxAngleY) / 1.1f);
  const Quaternion rotation = Quaternion::Euler(yAngl, xAngl, 0);
  // Without a head bone there is nothing to sit at: the camera keeps its place.
  if (!headBone) {
    AddPitchInput();
    return;
  }
  const Vector3 head = headBone->Position();
  // Both axes are read before SetRotation, so the eye's offset from the head follows the previous
  // frame's orientation. The default desDist of -0.15 puts the eye 0.15 in front.
  const Vector3 forward = cam->Forward();
  const Vector3 up = cam->Up();
  AddPitchInput();
  cam->SetRotation(rotation);
  cam->SetPosition(ClearOfWalls(head - forward * desDist + up * fpsCamHeight));
}

Vector3 HeroCamera::ClearOfWalls(Vector3 eye) const {
  // Her own width keeps the point over her middle clear; from there to the eye, as behind her,
  // with the same gap.
  const Vector3 middle{hero->Position().x, eye.y, hero->Position().z};
  const Vector3 out = eye - middle;
  const float length = out.Magnitude();
  // An eye exactly over her middle gives no direction to cast in, and the length is a divisor
  // below.
  if (length <= 0) return eye;
  if (auto hit = engine::Physics::SphereCast(middle, NearPlaneReach(), out, length, collisionLayers)) {
    // out is not normalised, hence the division. With the eye 0.5 out, a hit at 0.3 and a gap of
    // 0.1, it moves to 0.2 / 0.5 = 0.4 of the way; a hit nearer than the gap leaves it over her
    // middle.
    return middle + out * (engine::Mathf::Max(0.0f, hit->distance - offsetFromWall) / length);
  }
  return eye;
}

// Zoom changes desDist, collision may shorten it into finalDist, and curDist, the distance really
// used, follows. With the default zoomRate, a scroll of 0.1 in a 0.02 s frame at distance 5 takes
// off 0.1 * 0.02 * 200 * 5 = 2.
void HeroCamera::PlaceBehind() {
  const float dt = engine::Time::DeltaTime();
  // The step grows with the distance, so zooming feels even near and far.
  desDist = engine::Mathf::Clamp(desDist - camInput.mSW * dt * static_cast<float>(zoomRate) * std::abs(desDist),
                                 minDistance, maxDistance);
  finalDist = desDist;
  TurnHeading();
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY), static_cast<float>(maxAngleY));
  const Quaternion rotation = Quaternion::Euler(yAngl, xAngl, 0);
  // Despite its name this points along the view, away from the camera, which is why it is negated
  // for the cast and subtracted for the position.
  const Vector3 back = rotation * Vector3::Forward();
  const Vector3 position = hero->Position();
  const Vector3 lift{0, heroHeight / 1.2f, 0};
  const Vector3 pivot = position + lift;

  bool jumped_in = false;
  // Cast over the wanted distance, not the current one, so an obstacle is known before the camera
  // eases out to it.
  if (auto hit = engine::Physics::SphereCast(pivot, NearPlaneReach(), -back, desDist, collisionLayers)) {
    finalDist = engine::Mathf::Max(0.0f, hit->distance - offsetFromWall);
    // Moving in is immediate, so the camera does not linger inside an obstacle: from 5, a hit at 3
    // sets 2.9 at once. When the obstacle leaves more room than curDist, the easing below takes it
    // outward.
    if (finalDist <= curDist) {
      curDist = finalDist;
      jumped_in = true;
    }
  }
  // A 0.02 s frame at the default dampening closes a tenth of the gap. The cap at 1 keeps a long
  // frame from overshooting.
  if (!jumped_in) curDist += (finalDist - curDist) * engine::Mathf::Min(1.0f, engine::Mathf::Max(0.0f, dt * zoomDampening));

  // Left shift holds the pitch while the heading still turns; first person does not look at it.
  if (!camInput.doLShift) AddPitchInput();
  cam->SetRotation(rotation);
  cam->SetPosition(pivot - back * curDist);
}

// Serves as the radius of both sphere casts; without a Camera component it is 0 and the casts have
// no width.
float HeroCamera::NearPlaneReach() const {
  const auto* camera = cam->GetComponent<engine::Camera>();
  return camera != nullptr ? camera->NearPlaneReach() : 0.0f;
}

}  // namespace game
