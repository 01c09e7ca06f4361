/*
 * Groups the references to the gameplay screen's panels and texts, without behaviour of its own.
 * `Describe` publishes them by name and marks them all required.
 */
#pragma once
// The panels and texts of the gameplay screen that the level controller shows and fills.

#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/ui/Text.h"

namespace game {

// A plain record, not a component: it has no owner object and gets no callbacks, so whoever holds
// it does the showing and filling.
struct Game_Dialogues {
  static constexpr const char* kTypeName = "Game_Dialogues";
  static void Describe(engine::ClassBuilder<Game_Dialogues>& c) {
    // The string is the field's name outside C++ and is separate from the member's, so renaming a
    // member leaves the published name alone while the string stays.
    c.Field("LevelComplete", &Game_Dialogues::LevelComplete).Required().Doc("a level other than the last one is done");
    c.Field("FinalComplete", &Game_Dialogues::FinalComplete).Required().Doc("the last level is done");
    c.Field("LevelFailed", &Game_Dialogues::LevelFailed).Required().Doc("the countdown ran out");
    c.Field("GameExit", &Game_Dialogues::GameExit).Required().Doc("exit confirmation, while the back key is held");
    c.Field("Instruction_Panel", &Game_Dialogues::Instruction_Panel).Required().Doc("instruction overlay");
    c.Field("LoadingScreen", &Game_Dialogues::LoadingScreen).Required().Doc("shown before a scene load");
    c.Field("Timer", &Game_Dialogues::Timer).Required().Doc("countdown display, shown for timed levels");
    c.Field("Timer_txt", &Game_Dialogues::Timer_txt).Required().Doc("countdown text inside Timer");
    c.Field("InstructionText", &Game_Dialogues::InstructionText).Required().Doc("text inside Instruction_Panel");
  }

  engine::Ref<engine::GameObject> LevelComplete;
  engine::Ref<engine::GameObject> FinalComplete;
  engine::Ref<engine::GameObject> LevelFailed;
  engine::Ref<engine::GameObject> GameExit;
  engine::Ref<engine::GameObject> Instruction_Panel;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> Timer;
  // Typed as `Text` so that the wording can be set without a component lookup. It is linked
  // separately from `Timer`, so replacing that panel means pointing this at the text in the new
  // one.
  engine::Ref<engine::Text> Timer_txt;
  engine::Ref<engine::Text> InstructionText;
};

}  // namespace game
