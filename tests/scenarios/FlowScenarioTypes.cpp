// A test component for the level-play scenarios: the menus' music object, kept across
// scene loads as the front end keeps its own.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/core/World.h"

namespace engine {
namespace {

class KeptAcrossLoads : public Component {
 public:
  static constexpr const char* kTypeName = "KeptAcrossLoads";
  static void Describe(ClassBuilder<KeptAcrossLoads>&) {}
  void Awake() override { GetWorld().DontDestroyOnLoad(&Owner()); }
};

[[maybe_unused]] const bool kRegistered = (TypeOf<KeptAcrossLoads>(), true);

}  // namespace
}  // namespace engine
