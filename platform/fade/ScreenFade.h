#pragma once
// A full-screen overlay in one colour: FadeOut covers the screen over some seconds of
// scaled time, FadeIn uncovers it again. Both return at once; the overlay's alpha follows
// the world's scaled clock, so it stands still at time scale 0 and keeps step with timed
// routines. The desktop host draws OverlayColor() over everything else. Each call is a
// "fade" event (direction "out" or "in", seconds).

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace engine {

class ScreenFade : public Component {
 public:
  static constexpr const char* kTypeName = "ScreenFade";
  static void Describe(ClassBuilder<ScreenFade>& c) {
    c.Field("color", &ScreenFade::color).Doc("the colour the screen fades to; its alpha is the overlay's at full cover");
    c.Method("FadeOut", &ScreenFade::FadeOut);
    c.Method("FadeIn", &ScreenFade::FadeIn);
  }

  Color color = Color::Black();

  // The first one active in the current world; without one, a new persistent object
  // "ScreenFade" carrying it.
  static ScreenFade& Instance();

  // Both start from the overlay's present cover; 0 seconds (or less) jumps there.
  void FadeOut(float seconds);
  void FadeIn(float seconds);

  // 0 uncovered .. 1 covered.
  float Cover() const;
  bool Fading() const;
  // `color` with its alpha scaled by Cover().
  Color OverlayColor() const;

 private:
  void Begin(const char* direction, float target, float seconds);
  std::int64_t Now() const;

  float from_ = 0;
  float to_ = 0;
  std::int64_t start_ticks_ = 0;
  std::int64_t duration_ticks_ = 0;
};

}  // namespace engine
