/*
 * Checks where components are placed in memory: neighbours while they live, and reused or poisoned
 * slots once they are destroyed. The last test depends on the build, because with AddressSanitizer
 * a read of a freed slot must end the process, while without it the slots should come round again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/AddressSanitizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A size no other test's component has, so its slots come from a slab of its own.
class Bulky : public Component {
 public:
  static constexpr const char* kTypeName = "SlabTestBulky";
  static void Describe(ClassBuilder<Bulky>&) {}
  // Makes the component at least 1500 bytes large.
  std::array<std::uint8_t, 1500> payload{};
};

std::uintptr_t Address(const Component* component) { return reinterpret_cast<std::uintptr_t>(component); }

TEST(Slabs, ComponentsOfOneSizeLieSideBySideInCreationOrder) {
  World world;
  std::vector<Bulky*> made;
  for (int i = 0; i < 8; ++i) made.push_back(world.CreateObject("bulky")->AddComponent<Bulky>());
  // The distance between the first two is the measure for the rest; it may exceed the size of the
  // object by less than 64 bytes.
  const std::uintptr_t stride = Address(made[1]) - Address(made[0]);
  EXPECT_GE(stride, sizeof(Bulky));
  EXPECT_LT(stride, sizeof(Bulky) + 64);
  for (std::size_t i = 1; i < made.size(); ++i) EXPECT_EQ(Address(made[i]) - Address(made[i - 1]), stride) << i;
}

#ifdef MOMSDAY_ADDRESS_SANITIZER
TEST(SlabsDeathTest, AComponentReadAfterItsObjectIsDestroyedIsReported) {
  // The read is volatile so that the compiler cannot drop it as unused.
  EXPECT_DEATH(
      {
        World world;
        Bulky* bulky = world.CreateObject("bulky")->AddComponent<Bulky>();
        world.Destroy(&bulky->Owner());
        world.Step(0);
        volatile std::uint8_t read = bulky->payload[3];
        (void)read;
      },
      "use-after-poison");
}
#else
TEST(Slabs, SpawningAndDestroyingReusesTheFreedSlots) {
  World world;
  std::set<std::uintptr_t> slots;
  // One component lives at a time, so a hundred rounds should need few distinct addresses. Step(0)
  // carries out the destroy without advancing time.
  for (int i = 0; i < 100; ++i) {
    Bulky* bulky = world.CreateObject("bulky")->AddComponent<Bulky>();
    slots.insert(Address(bulky));
    world.Destroy(&bulky->Owner());
    world.Step(0);
  }
  // What earlier tests freed, and at most one more.
  EXPECT_LE(slots.size(), 16u);
}
#endif

}  // namespace
}  // namespace engine
