/*
 * Registers the engine's component types, by TypeOf for single ones and through one function each
 * for the UI, physics and animation groups.
 */
#include "platform/host/EngineTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/fade/ScreenFade.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/BodyLook.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UITypes.h"

namespace engine {

void RegisterEngineTypes() {
  // Set before the registrations and never cleared, so GameSession's constructor can call this for
  // every run in the process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  TypeOf<ScreenFade>();
  TypeOf<AudioSource>();
  TypeOf<ParticleSystem>();
  TypeOf<Renderer>();
  TypeOf<MeshRenderer>();
  TypeOf<SkinnedMeshRenderer>();
  TypeOf<BodyLook>();
  RegisterUITypes();
  RegisterPhysicsTypes();
  TypeOf<Camera>();
  RegisterAnimationTypes();
}

}  // namespace engine
