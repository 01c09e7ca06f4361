/*
 * Asks for the type information of one component after another and discards the result: the calls
 * are made for their effect, which is that the type becomes known under its kTypeName. Nothing is
 * created or attached here; that happens when a scene naming the type is built.
 */
#include "game/activities/ActivityTypes.h"

#include "game/activities/AccelerometerInput.h"
#include "game/activities/ArrowEffect.h"
#include "game/activities/BtnShine.h"
#include "game/activities/ButtonEffect.h"
#include "game/activities/CloudMovement.h"
#include "game/activities/DhakanEffect.h"
#include "game/activities/DirectionalArrow.h"
#include "game/activities/DoorScript.h"
#include "game/activities/RTSCamera.h"
#include "game/activities/RandomMovement.h"
#include "game/activities/Rotation.h"
#include "game/activities/RotatoryEffect.h"
#include "game/activities/RotatoryLoop.h"
#include "game/activities/Shaky.h"
#include "game/activities/SlideEffect.h"
#include "game/activities/SplashRemover.h"
#include "game/activities/WaterSplash.h"
#include "game/activities/ZoomInOut.h"
#include "game/activities/dropFallingEffect.h"
#include "game/activities/footballEffect.h"
#include "game/activities/insectsMovement.h"
#include "game/activities/moveIndication.h"
#include "game/activities/punchScaleEffect.h"
#include "game/activities/ActivityGoal.h"
#include "game/activities/DragColor.h"
#include "game/activities/DragShake.h"
#include "game/activities/JigSaw.h"
#include "game/activities/Scroller.h"
#include "platform/core/TypeOf.h"

namespace game {

void RegisterActivityTypes() {
  using engine::TypeOf;
  TypeOf<moveIndication>();
  TypeOf<punchScaleEffect>();
  TypeOf<Shaky>();
  TypeOf<ArrowEffect>();
  TypeOf<ButtonEffect>();
  TypeOf<CloudMovement>();
  TypeOf<footballEffect>();
  TypeOf<SplashRemover>();
  TypeOf<insectsMovement>();
  TypeOf<RandomMovement>();
  // The description also exposes resetBool, which the door invokes by name to close itself.
  TypeOf<DoorScript>();
  TypeOf<DirectionalArrow>();
  TypeOf<Rotation>();
  TypeOf<RTSCamera>();
  TypeOf<AccelerometerInput>();
  // Holds settings and no callbacks, yet needs its entry so that a scene carrying those fields can
  // be read.
  TypeOf<BtnShine>();
  TypeOf<ZoomInOut>();
  TypeOf<RotatoryEffect>();
  TypeOf<RotatoryLoop>();
  // Its description checks rotationAlong, so a bad axis name can be reported from the scene file.
  TypeOf<DhakanEffect>();
  TypeOf<dropFallingEffect>();
  TypeOf<SlideEffect>();
  TypeOf<WaterSplash>();
  TypeOf<DragColor>();
  TypeOf<DragShake>();
  TypeOf<Scroller>();
  TypeOf<JigSaw>();
  // Exposes Finish by name, which lets a message end the activity without any drag.
  TypeOf<ActivityGoal>();
}

}  // namespace game
