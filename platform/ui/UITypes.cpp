/*
 * Calls TypeOf for each UI component and drops the result, since the call is made for the
 * registering alone. A new component needs its line here before scene files can name it.
 */
#include "platform/ui/UITypes.h"

#include "platform/ui/AxisButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace engine {

void RegisterUITypes() {
  TypeOf<Canvas>();
  TypeOf<UIRect>();
  TypeOf<CanvasGroup>();
  TypeOf<Graphic>();
  TypeOf<Image>();
  TypeOf<Text>();
  TypeOf<Button>();
  TypeOf<Slider>();
  TypeOf<Joystick>();
  TypeOf<KeyButton>();
  TypeOf<AxisButton>();
}

}  // namespace engine
