#pragma once
// One leg of a wanderer: a 5 s linear move to a random point of a rectangle of the x-y
// plane (z kept), ending in the message "changePositon" to the wanderer, which starts the
// next leg. x is drawn before y, so a seeded run replays.

namespace engine {
class GameObject;
}

namespace game {

void StartWanderLeg(engine::GameObject& wanderer, float min_x, float max_x, float min_y, float max_y);

}  // namespace game
