#include "platform/core/Services.h"

#include <vector>

namespace engine {
namespace {

std::vector<void (*)()>& Drops() {
  static auto* const drops = new std::vector<void (*)()>();
  return *drops;
}

}  // namespace

void Services::RememberSlot(void (*drop)()) { Drops().push_back(drop); }

void Services::Reset() {
  // By index: a service's destructor may reach an interface not seen before, which adds a slot.
  std::vector<void (*)()>& drops = Drops();
  for (std::size_t i = drops.size(); i > 0; --i) drops[i - 1]();
}

}  // namespace engine
