/*
 * Defines the shared flag, which starts out true, as rotateDone() leaves it.
 */
#include "game/activities/SlideEffect.h"

namespace game {

bool SlideEffect::isSlideEffectDone = true;

}  // namespace game
