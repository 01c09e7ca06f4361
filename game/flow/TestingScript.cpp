/*
 * Defines the static signal and a handler that logs an error-level message per call.
 */
#include "game/flow/TestingScript.h"

#include "platform/core/Log.h"

namespace game {

engine::Signal<> TestingScript::buttonPressDone;

void TestingScript::onButtonEnable() { engine::Log::Error("button should enable"); }

}  // namespace game
