/*
 * Checks where UI elements end up on the screen, in which order they are visited, and how group
 * settings pass down to them. A canvas turns its reference resolution into a scale, and rectangles
 * multiply their units by it and build on the parent's area, so each expected number is worked out
 * from the canvas down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITree.h"
#include "platform/ui/UITestWorld.h"

namespace engine {
namespace {

using test::UITestWorld;

// A missing area ends this helper before the optional is read, but not the test that called it.
void ExpectRect(const std::optional<ScreenRect>& rect, Vector2 min, Vector2 size) {
  ASSERT_TRUE(rect.has_value());
  EXPECT_NEAR(rect->min.x, min.x, 1e-3f);
  EXPECT_NEAR(rect->min.y, min.y, 1e-3f);
  EXPECT_NEAR(rect->size.x, size.x, 1e-3f);
  EXPECT_NEAR(rect->size.y, size.y, 1e-3f);
}

TEST(Canvas, ScalesItsReferenceResolutionToTheScreen) {
  UITestWorld ui;
  Canvas* canvas = ui.MakeCanvas()->GetComponent<Canvas>();
  canvas->referenceResolution = {800, 600};
  struct Case {
    float match;
    float scale;
  };
  // The two ratios are 1280/800 = 1.6 and 720/600 = 1.2. Match 0 takes the width, 1 the height,
  // and 0.5 their geometric mean, about 1.386.
  for (const Case& c : {Case{0, 1.6f}, Case{1, 1.2f}, Case{0.5f, std::sqrt(1.6f * 1.2f)}}) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << "match " << c.match;
  }
  Screen::SetSize(800, 600);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
}

// A 1280x720 layout on a portrait phone: Expand keeps all of it on screen, Shrink fills it.
TEST(Canvas, ExpandKeepsTheWholeReferenceAreaOnScreenAndShrinkFillsIt) {
  UITestWorld ui;
  Canvas* canvas = ui.MakeCanvas()->GetComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  Screen::SetSize(720, 1280);
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  // The ratios are 720/1280 = 0.5625 and 1280/720 = 1.78; Expand takes the smaller and Shrink the
  // larger.
  EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 1280, 1e-5f);
  canvas->screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_NEAR(canvas->ScaleFactor(), 1280.0f / 720, 1e-4f);
  Screen::SetSize(2340, 1080);
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  EXPECT_NEAR(canvas->ScaleFactor(), 1.5f, 1e-5f) << "a wide screen: the height decides";
}

TEST(UIRect, PlacesByAnchorsPivotSizeAndTheTransform) {
  UITestWorld ui;
  GameObject* root = ui.MakeCanvas();
  root->GetComponent<Canvas>()->referenceResolution = {640, 360};  // 2 pixels a unit

  GameObject* pinned = ui.MakeRect("Pinned", root, {10, -20}, {100, 50});
  ExpectRect(pinned->GetComponent<UIRect>()->ScreenArea(), {640 + 20 - 100, 360 - 40 - 50}, {200, 100});

  GameObject* stretched = ui.MakeRect("Stretched", root, {0, 0}, {-20, -40});
  UIRect* rect = stretched->GetComponent<UIRect>();
  rect->anchorMin = {0, 0.5f};
  rect->anchorMax = {1, 1};
  // The anchors span the upper half, 1280 by 360 pixels from y 360. Size is added to that span, so
  // -20 and -40 units take off 40 and 80 pixels, shared between opposite sides.
  ExpectRect(rect->ScreenArea(), {20, 360 + 40}, {1240, 360 - 80});

  GameObject* corner = ui.MakeRect("Corner", stretched, {5, 5}, {30, 30});
  UIRect* corner_rect = corner->GetComponent<UIRect>();
  corner_rect->anchorMin = corner_rect->anchorMax = corner_rect->pivot = {0, 0};
  corner->GetTransform().SetLocalScale({2, 1, 1});
  // With anchor and pivot at the lower left, 5 units move it 10 pixels from the parent's corner at
  // (20, 400), and the doubled x scale widens it to the right alone: 30 * 2 * 2 = 120.
  ExpectRect(corner_rect->ScreenArea(), {30, 410}, {120, 60});

  // Children of a scaled element are scaled with it; an object without a rectangle
  // takes its parent's.
  GameObject* holder = ui.world.CreateObject("Holder", corner);
  GameObject* inner = ui.MakeRect("Inner", holder, {0, 0}, {10, 10});
  ExpectRect(inner->GetComponent<UIRect>()->ScreenArea(), {30 + 60 - 20, 410 + 30 - 10}, {40, 20});

  EXPECT_FALSE(ui.world.CreateObject("Loose")->AddComponent<UIRect>()->ScreenArea().has_value());
}

TEST(UITree, VisitsCanvasesBySortingOrderAndChildrenAfterParents) {
  UITestWorld ui;
  GameObject* top = ui.MakeCanvas("Top", 5);
  GameObject* bottom = ui.MakeCanvas("Bottom", -1);
  ui.MakeRect("A", top, {}, {1, 1});
  GameObject* b = ui.MakeRect("B", bottom, {}, {1, 1});
  ui.MakeRect("C", b, {}, {1, 1});
  ui.MakeRect("Hidden", b, {}, {1, 1})->SetActive(false);
  GameObject* nested = ui.MakeRect("Nested", top, {}, {1, 1});
  // A canvas inside another is visited once, in its place among the parent's children, not as a
  // root of its own.
  nested->AddComponent<Canvas>();
  std::vector<std::string> order;
  VisitElements(ui.world, [&](const UIElement& element) { order.push_back(element.object->Name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "B", "C", "Top", "A", "Nested"}));
}

TEST(CanvasGroup, CombinesDownTheHierarchy) {
  UITestWorld ui;
  GameObject* root = ui.MakeCanvas();
  GameObject* outer = ui.MakeRect("Outer", root, {}, {10, 10});
  CanvasGroup* outer_group = outer->AddComponent<CanvasGroup>();
  outer_group->alpha = 0.5f;
  outer_group->interactable = false;
  GameObject* inner = ui.MakeRect("Inner", outer, {}, {10, 10});
  CanvasGroup* inner_group = inner->AddComponent<CanvasGroup>();
  inner_group->alpha = 0.5f;
  // True here cannot undo the ancestor's false, while the alphas multiply to 0.25. A disabled
  // group drops out of both, which is why 0.5 and true are left at the end.
  inner_group->interactable = true;
  inner_group->blocksRaycasts = false;
  GroupState state = GroupStateOf(*inner);
  EXPECT_FLOAT_EQ(state.alpha, 0.25f);
  EXPECT_FALSE(state.interactable) << "an ancestor switched it off";
  EXPECT_FALSE(state.blocksRaycasts);
  outer_group->SetEnabled(false);
  state = GroupStateOf(*inner);
  EXPECT_FLOAT_EQ(state.alpha, 0.5f);
  EXPECT_TRUE(state.interactable);
}

}  // namespace
}  // namespace engine
