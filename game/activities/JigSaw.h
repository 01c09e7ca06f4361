#pragma once
// A 22-piece jigsaw. Child i of "setUpObjects" is a loose piece and child i of
// "settledObjects" its hidden slot at its final spot. The one piece tagged "1" is in
// play; when its collider's box touches its own slot's (boundaries that meet count), the
// piece is placed (tag "2"): it vanishes, the slot shows with a punch, a sparkle and the
// star burst play, and a random waiting piece (any other tag) flies spinning to "pPos".
// The last placement sends CompleteionCallBack to this object. Moving the piece is the
// scene's drag component's job.
//
// The draw is over indices 0 to 21 whatever the list holds; one that meets no waiting
// piece among the indices it can reach presents nothing, so a puzzle of another size
// neither spins forever nor reads past its list.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class JigSaw : public engine::Component {
 public:
  static constexpr const char* kTypeName = "JigSaw";
  static constexpr int kDrawnPieces = 22;

  static void Describe(engine::ClassBuilder<JigSaw>& c) {
    c.Field("settledObjects", &JigSaw::settledObjects).RunTime().Doc("slots by child index, built before the first frame");
    c.Field("setUpObjects", &JigSaw::setUpObjects).RunTime().Doc("loose pieces by child index, built before the first frame");
    c.Field("CompleteionCallBack", &JigSaw::CompleteionCallBack).Doc("message sent to this object when the last piece is placed");
    c.Field("objCounter", &JigSaw::objCounter).RunTime().Doc("pieces placed");
  }

  std::vector<engine::Ref<engine::GameObject>> settledObjects;
  std::vector<engine::Ref<engine::GameObject>> setUpObjects;
  std::string CompleteionCallBack;
  int objCounter = 0;

  void Start() override;
  void Update() override;

 private:
  // False when a piece or a slot lacks what a placement needs: the frame stops there.
  bool Place(engine::GameObject& piece, engine::GameObject& slot);
  void postPieceAdjusting();
  bool AnyWaitingPiece() const;
  engine::Routine starsAnim(engine::Ref<engine::GameObject> obj);
};

}  // namespace game
