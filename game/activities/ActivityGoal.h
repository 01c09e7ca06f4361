#pragma once
// The end of an activity board as its scene defines it: after movesToFinish drag frames
// of the drag component on `drag` (painted, shaken or scrolled long enough), or when
// something calls Finish by name (the jigsaw's completion message), `message` goes once
// to `receiver`. Frames count while this component is enabled.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

class ActivityGoal : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ActivityGoal";
  static void Describe(engine::ClassBuilder<ActivityGoal>& c) {
    c.Field("drag", &ActivityGoal::drag).Doc("object with DragColor, DragShake or Scroller; none: Finish alone ends it");
    c.Field("movesToFinish", &ActivityGoal::movesToFinish).Doc("drag frames that end the activity; 0 or less: the first");
    c.Field("receiver", &ActivityGoal::receiver).Required().Doc("object told of the end");
    c.Field("message", &ActivityGoal::message).Doc("method called on the receiver");
    c.Field("moves", &ActivityGoal::moves).RunTime().Doc("drag frames so far");
    c.Field("finished", &ActivityGoal::finished).RunTime();
    c.Method("Finish", &ActivityGoal::Finish);
  }

  engine::Ref<engine::GameObject> drag;
  int movesToFinish = 600;
  engine::Ref<engine::GameObject> receiver;
  std::string message = "BoardComplete";
  int moves = 0;
  bool finished = false;

  void OnEnable() override;
  void OnDisable() override;
  void Finish();

 private:
  void Moved();
};

}  // namespace game
