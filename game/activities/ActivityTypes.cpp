#include "game/activities/ActivityTypes.h"

#include "game/activities/ActivityGoal.h"
#include "game/activities/DragColor.h"
#include "game/activities/DragShake.h"
#include "game/activities/JigSaw.h"
#include "game/activities/Scroller.h"
#include "platform/core/TypeOf.h"

namespace game {

void RegisterActivityTypes() {
  using engine::TypeOf;
  TypeOf<DragColor>();
  TypeOf<DragShake>();
  TypeOf<Scroller>();
  TypeOf<JigSaw>();
  TypeOf<ActivityGoal>();
}

}  // namespace game
