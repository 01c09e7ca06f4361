/*
 * Declares the selection component, whose registered methods are the entry points for the screen's
 * controls and whose fields are filled from scene data. The public index count is the shared
 * state: the arrow methods change it, Update reads it every frame, and Retarget derives the
 * followed transform and stored keys from it. HideShowcase and Retarget stay private and
 * unregistered because they are steps of those entry points.
 */
#pragma once
// Scene 2: three moms on a small stage, a showcase camera gliding toward the shown one at
// constant speed, and the choice stored for the gameplay scene.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"
#include "platform/scene/SceneManager.h"

namespace game {

// Two sets of objects share the index: selectAnimal holds the models the camera can follow, and d1
// to d3 are switched in step with count.
class camsmoothness : public engine::Component {
 public:
  static constexpr const char* kTypeName = "camsmoothness";
  static void Describe(engine::ClassBuilder<camsmoothness>& c) {
    c.Field("SelectMummyBtn", &camsmoothness::SelectMummyBtn).Required();
    c.Field("target", &camsmoothness::target).Required().Doc("what the camera follows");
    c.Field("distance", &camsmoothness::distance).Doc("behind the target, world units");
    c.Field("height", &camsmoothness::height).Doc("above the target, world units");
    c.Field("positionDamping", &camsmoothness::positionDamping).Doc("camera travel, units per second");
    c.Field("rotationDamping", &camsmoothness::rotationDamping).Doc("camera turn, degrees per second");
    c.Field("a", &camsmoothness::a).Doc("not read");
    c.Field("count", &camsmoothness::count).Doc("the shown mom, 0..2");
    c.Field("selectAnimal", &camsmoothness::selectAnimal)
        .Required()
        .Check([](const std::vector<engine::Ref<engine::GameObject>>& models) {
          // Only the number of entries is checked, so a list of three can still hold empty
          // references, which the code using it has to skip.
          return models.size() < 3 ? "needs a showcase model for each of the 3 moms" : "";
        })
        .Doc("showcase models, one per mom");
    c.Field("d1", &camsmoothness::d1).Required();
    c.Field("d2", &camsmoothness::d2).Required();
    c.Field("d3", &camsmoothness::d3).Required();
    c.Field("Load_Screen", &camsmoothness::Load_Screen);
    c.Method("RightArrow", &camsmoothness::RightArrow);
    c.Method("LeftArrow", &camsmoothness::LeftArrow);
    c.Method("MummySelected", &camsmoothness::MummySelected);
    c.Method("PlayGame", &camsmoothness::PlayGame);
    c.Method("Back", &camsmoothness::Back);
    c.Method("ShowBanner", &camsmoothness::ShowBanner);
    c.Method("Adcall", &camsmoothness::Adcall);
    c.Method("LevelStart", &camsmoothness::LevelStart);
    c.Method("ShowLoadingScreenAds", &camsmoothness::ShowLoadingScreenAds);
  }

  // Set in Start and cleared in OnDestroy, so it is null before the first Start and must be tested
  // before use.
  static camsmoothness* instance;

  engine::Ref<engine::GameObject> SelectMummyBtn;
  engine::Ref<engine::Transform> target;
  float distance = 3;
  float height = 1;
  // A speed rather than a smoothing factor: a larger value makes the camera arrive sooner, and at
  // 6 a gap of 3 units takes half a second.
  float positionDamping = 6;
  float rotationDamping = 60;
  int a = 0;
  int count = 0;
  std::vector<engine::Ref<engine::GameObject>> selectAnimal;
  engine::Ref<engine::GameObject> d1;
  engine::Ref<engine::GameObject> d2;
  engine::Ref<engine::GameObject> d3;
  engine::Ref<engine::GameObject> Load_Screen;
  // Empty until LevelStart begins its load.
  std::shared_ptr<engine::AsyncLoad> async;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RightArrow();
  void LeftArrow();
  void MummySelected();
  void PlayGame();
  void Back();
  void ShowBanner();
  void Adcall();
  engine::Routine LevelStart();
  engine::Routine ShowLoadingScreenAds();

 private:
  void HideShowcase();
  void Retarget();
};

}  // namespace game
