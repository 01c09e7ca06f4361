/*
 * Asks TypeOf for Animator, which brings in its description.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"

namespace engine {

void RegisterAnimationTypes() { TypeOf<Animator>(); }

}  // namespace engine
