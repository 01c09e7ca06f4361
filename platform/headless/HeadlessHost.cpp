/*
 * Hands the options and a copy of the demo script to run_, and gives a plain Run a fresh world
 * that lasts just for that call.
 */
#include "platform/headless/HeadlessHost.h"

#include <string>
#include <utility>

#include "platform/core/World.h"
#include "platform/headless/DemoScript.h"

namespace engine {

HeadlessHost::HeadlessHost(RunOptions options) : run_(std::move(options), std::string(DemoScript()), "demo script") {}

int HeadlessHost::Run() {
  World world;
  return run_.Run(world);
}

}  // namespace engine
