/*
 * Adds the "click" and "joystick" actions. A click finds its object when the step runs, tells the
 * router which click to expect, and queues a mouse press and release at the object's centre, so it
 * travels as pointer input instead of calling the button. The joystick action sets a direction
 * directly on a Joystick component. Both report a target they can't find and let the script go on.
 */
#include "platform/script/UIActions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScenarioActions.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

using Args = std::vector<ScriptWord>;

// Searches depth first for an enabled Text whose text equals the label exactly. An inactive child
// hides everything below it.
bool HasLabel(const GameObject& object, const std::string& label) {
  for (const Text* text : object.GetComponents<Text>()) {
    if (text->Enabled() && text->text == label) return true;
  }
  for (const GameObject* child : object.Children()) {
    if (child->ActiveInHierarchy() && HasLabel(*child, label)) return true;
  }
  return false;
}

// When several buttons show the same label, the first one in the world's order is taken.
GameObject* ButtonLabelled(const World& world, const std::string& label) {
  for (Button* button : world.FindObjectsOfType<Button>()) {
    if (HasLabel(button->Owner(), label)) return &button->Owner();
  }
  return nullptr;
}

// What a click names: a target as other actions write them, or a button's label.
struct ClickTarget {
  std::optional<ScenarioTarget> target;
  std::string label;
  std::string written;
};

void Click(ScenarioContext& context, ScriptedInput& input, PointerRouter& router, const ClickTarget& what) {
  World& world = context.GetWorld();
  GameObject* object = what.target ? FindTarget(world, *what.target).object : ButtonLabelled(world, what.label);
  // Empty both when no object was found and when the object has no placement; the branches below
  // tell these apart for the message.
  const std::optional<UIPlacement> placement = object != nullptr ? PlacementOf(*object) : std::nullopt;
  if (!placement) {
    if (object == nullptr && what.target) {
      TraceMissing(context, *what.target);
    } else if (object == nullptr) {
      Log::Warning("click: no active button shows the label \"" + what.label + "\"");
    } else {
      Log::Warning("click: \"" + object->Path() + "\" is not under a canvas");
    }
    // A failed click is traced here at once, since no input is queued that could lead to one.
    context.Trace("click", {{"target", what.written}, {"button", nullptr}, {"hit", false}});
    return;
  }
  const Vector2 centre = placement->rect.Center();
  // Registered before the input is queued, under the mouse's pointer id, with the words the script
  // used.
  router.ExpectClick(kMousePointerId, what.written);
  // The centre is captured by value, so the press lands where the object was when the step ran.
  // The pointer moves there before the button goes down.
  input.Queue([centre](InputFeed& feed) {
    feed.MouseMoveTo(centre);
    feed.MouseButtonDown(0);
  });
  input.Queue([](InputFeed& feed) { feed.MouseButtonUp(0); }, 1);
}

ActionDefinition ClickAction(ScriptedInput& input, PointerRouter& router) {
  return {"click TARGET | click \"label text\"", 1, 1,
          [&input, &router](const Args& args, std::string& error) -> ScenarioAction {
            ClickTarget what;
            what.written = args[0].text;
            std::string target_error;
            // A word that doesn't parse as a target is taken as a button label, so the parse error
            // is dropped on purpose.
            if (std::optional<ScenarioTarget> target = ParseTarget(args[0], target_error)) {
              what.target = std::move(target);
            } else {
              what.label = args[0].text;
            }
            // An empty pair of quotes still counts as one argument, so the count check lets it
            // through to here.
            if (what.written.empty()) {
              error = "\"click\" needs a target or a label";
              return {};
            }
            return [&input, &router, what](ScenarioContext& c) {
              Click(c, input, router, what);
              // Two frames pass before the next line, whether or not the click found its object.
              return 2;
            };
          }};
}

ActionDefinition JoystickAction() {
  return {"joystick X Y [TARGET]", 2, 3, [](const Args& args, std::string& error) -> ScenarioAction {
            float xy[2];
            for (int i = 0; i < 2; ++i) {
              const std::optional<double> v = ReadNumber(args[static_cast<std::size_t>(i)]);
              // Both ends are allowed: -1 and 1 pass, 1.2 rejects the line.
              if (!v || *v < -1 || *v > 1) {
                error = std::string(i == 0 ? "X" : "Y") + " must be a number from -1 to 1, not \"" +
                        args[static_cast<std::size_t>(i)].text + "\"";
                return {};
              }
              xy[i] = static_cast<float>(*v);
            }
            std::optional<ScenarioTarget> target;
            // The assignment runs only when a third argument exists; a target that fails to parse
            // leaves its message in error.
            if (args.size() == 3 && !(target = ParseTarget(args[2], error))) return {};
            return [direction = Vector2{xy[0], xy[1]}, target](ScenarioContext& c) {
              World& world = c.GetWorld();
              Joystick* joystick = nullptr;
              if (target) {
                // An object without a Joystick leaves the pointer null and is traced as missing,
                // just like an object that isn't found.
                if (GameObject* object = FindTarget(world, *target).object) joystick = object->GetComponent<Joystick>();
              } else {
                joystick = world.FindObjectOfType<Joystick>();
              }
              if (joystick == nullptr) {
                // With no target written, the trace names type:Joystick, which matches the search
                // by type above.
                TraceMissing(c, target.value_or(ScenarioTarget{ScenarioTarget::Kind::Type, "Joystick", "type:Joystick"}));
              } else {
                joystick->Hold(direction);
              }
              return 0;
            };
          }};
}

}  // namespace

void AddUIActions(ActionRegistry& actions, ScriptedInput& input, PointerRouter& router) {
  actions.Add("click", ClickAction(input, router));
  actions.Add("joystick", JoystickAction());
}

}  // namespace engine
