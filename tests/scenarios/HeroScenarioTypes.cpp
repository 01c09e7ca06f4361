// A test component for the camera scenarios: from an object kept across loads, it measures
// every frame how near the gameplay camera stands to anything its hero camera collides
// with, and warns when that is less than the room its near plane needs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/hero/HeroCamera.h"
#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
namespace {

class CameraClearance : public Component {
 public:
  static constexpr const char* kTypeName = "CameraClearance";
  static void Describe(ClassBuilder<CameraClearance>& c) {
    c.Field("closest", &CameraClearance::closest).RunTime();
    c.Field("frames", &CameraClearance::frames).RunTime();
    c.Field("keptClear", &CameraClearance::keptClear).RunTime();
  }
  float closest = kReach;  // metres, over every frame measured
  int frames = 0;          // frames the gameplay camera was on
  bool keptClear = true;   // never nearer than its near plane's reach

  void Awake() override { GetWorld().DontDestroyOnLoad(&Owner()); }

  // Before this frame's camera update: the place the camera was drawn from last frame.
  void Update() override {
    game::HeroCamera* rig = GetWorld().FindObjectOfType<game::HeroCamera>();
    // A scene's first frame shows the camera where the scene put it, not where it follows.
    const bool placed = rig != nullptr && rig == last_rig_.Get();
    last_rig_ = rig;
    if (!placed || !rig->cam || !rig->cam->Owner().ActiveInHierarchy()) return;
    const Camera* camera = rig->cam->GetComponent<Camera>();
    if (camera == nullptr) return;
    const Vector3 eye = rig->cam->Position();
    const Surface surface = Nearest(eye, rig->collisionLayers);
    const float clearance = surface.distance;
    const float reach = camera->NearPlaneReach();
    ++frames;
    closest = std::min(closest, clearance);
    if (clearance < reach) {
      keptClear = false;
      char line[120];
      std::snprintf(line, sizeof line, "camera at (%.2f, %.2f, %.2f) %.3f m from ", static_cast<double>(eye.x),
                    static_cast<double>(eye.y), static_cast<double>(eye.z), static_cast<double>(clearance));
      char reaches[48];
      std::snprintf(reaches, sizeof reaches, "; its near plane reaches %.3f", static_cast<double>(reach));
      Log::Warning(line + surface.what + reaches);
    }
  }

 private:
  static constexpr float kReach = 1;
  Ref<game::HeroCamera> last_rig_;

  struct Surface {
    float distance = kReach;
    std::string what;  // the object it belongs to
  };

  // Along 98 directions, both ways, so that a surface the camera stands inside counts too:
  // a line into the point from outside meets it.
  static Surface Nearest(Vector3 point, int layers) {
    Surface nearest;
    auto take = [&nearest](float distance, const RaycastHit& hit) {
      if (distance >= nearest.distance) return;
      nearest.distance = distance;
      nearest.what = hit.collider ? hit.collider->Owner().Path() : "";
    };
    for (const Vector3 direction : Directions()) {
      if (auto out = Physics::Raycast(point, direction, kReach, layers)) take(out->distance, *out);
      if (auto in = Physics::Linecast(point + direction * kReach, point, layers)) {
        take(Vector3::Distance(in->point, point), *in);
      }
    }
    return nearest;
  }

  // The grid points on the faces of a cube of side 4, each seen from the centre.
  static const std::vector<Vector3>& Directions() {
    static const std::vector<Vector3> directions = [] {
      std::vector<Vector3> out;
      for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
          for (int z = -2; z <= 2; ++z) {
            if (std::max({std::abs(x), std::abs(y), std::abs(z)}) == 2) {
              out.push_back(Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}.Normalized());
            }
          }
        }
      }
      return out;
    }();
    return directions;
  }
};

[[maybe_unused]] const bool kRegistered = (TypeOf<CameraClearance>(), true);

}  // namespace
}  // namespace engine
