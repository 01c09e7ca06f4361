#pragma once
// In the gameplay scene: the chosen mom's look, and where she and the family car start.
// MummySelected dresses the body it sits on as the stored mom: her outfit on the body
// renderer and, when it lists the moms' whole looks, her hair, figure and clothes on the
// BodyLook beside it.

#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector3.h"
#include "platform/render/BodyLook.h"
#include "platform/render/Renderer.h"

namespace game {

class MummySelected : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MummySelected";
  static void Describe(engine::ClassBuilder<MummySelected>& c) {
    c.Field("Mum", &MummySelected::Mum)
        .Required()
        .Check([](const std::vector<engine::AssetRef<engine::Material>>& tops) {
          return tops.size() != 3 ? "needs exactly 3 looks, one per mom" : "";
        })
        .Doc("the looks of moms 1, 2 and 3");
    c.Field("looks", &MummySelected::looks)
        .Check([](const std::vector<engine::Look>& whole) {
          return whole.empty() || whole.size() == 3 ? "" : "needs none or exactly 3 looks, one per mom";
        })
        .Doc("the whole looks of moms 1, 2 and 3 (hair, figure, outfit) for the BodyLook beside; none keeps its own");
  }

  std::vector<engine::AssetRef<engine::Material>> Mum;
  std::vector<engine::Look> looks;

  void Start() override;
};

class NewPositionMom : public engine::Component {
 public:
  static constexpr const char* kTypeName = "NewPositionMom";
  static void Describe(engine::ClassBuilder<NewPositionMom>& c) {
    c.Field("PlayerCar", &NewPositionMom::PlayerCar).Required().Doc("hidden in levels 1 and 5");
    c.Field("PlayerMain", &NewPositionMom::PlayerMain).Required().Doc("the player character's root");
    c.Field("Position", &NewPositionMom::Position).Doc("world position");
    c.Field("Rotation", &NewPositionMom::Rotation).Doc("not read");
  }

  engine::Ref<engine::GameObject> PlayerCar;
  engine::Ref<engine::GameObject> PlayerMain;
  engine::Vector3 Position;
  engine::Vector3 Rotation;

  void Start() override;
};

}  // namespace game
