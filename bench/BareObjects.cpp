#include "BareObjects.h"

#include <cstdint>

#include "platform/core/Component.h"

namespace bench {

void BareBase::Update() {}

namespace {

// The counter sits where a component's first own member would.
class BareTicker : public BareBase {
 public:
  void Update() override { ++updates_; }

 private:
  unsigned char engine_fields_[sizeof(engine::Component) - sizeof(BareBase)] = {};
  std::uint64_t updates_ = 0;
};
static_assert(sizeof(BareTicker) == sizeof(engine::Component) + sizeof(std::uint64_t));

}  // namespace

std::unique_ptr<BareBase> MakeBareTicker() { return std::make_unique<BareTicker>(); }

}  // namespace bench
