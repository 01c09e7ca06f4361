/*
 * Checks how Signal hands a value to callbacks that each belong to an owning component. The
 * fixture gives each test a fresh world to create owners in, a Signal<int> and a list of strings.
 * Callbacks append to that list, so comparing it after Raise shows both who was called and in what
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Signal.h"
#include "platform/core/World.h"

namespace engine {
namespace {

class Listener : public Component {
 public:
  static constexpr const char* kTypeName = "SignalListener";
  static void Describe(ClassBuilder<Listener>&) {}
};

class Signals : public testing::Test {
 protected:
  Listener& Make(const std::string& name) { return *world.CreateObject(name)->AddComponent<Listener>(); }

  World world;
  Signal<int> signal;
  std::vector<std::string> calls;
};

TEST_F(Signals, CallsInSubscriptionOrderAndUnsubscribeRemovesTheLatestOfAnOwner) {
  Listener& a = Make("A");
  Listener& b = Make("B");
  EXPECT_FALSE(signal.HasSubscribers());
  signal.Subscribe(a, [this](int v) { calls.push_back("a1 " + std::to_string(v)); });
  signal.Subscribe(b, [this](int v) { calls.push_back("b " + std::to_string(v)); });
  signal.Subscribe(a, [this](int v) { calls.push_back("a2 " + std::to_string(v)); });
  signal.Raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1 7", "b 7", "a2 7"}));
  calls.clear();
  // Drops one subscription of a, the newest: a2 goes and a1 stays.
  signal.Unsubscribe(a);
  signal.Unsubscribe(b);
  signal.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1 1"}));
  signal.Unsubscribe(a);
  // Nothing of a is left by now, so this second call must simply change nothing.
  signal.Unsubscribe(a);
  EXPECT_FALSE(signal.HasSubscribers());
}

TEST_F(Signals, ChangesDuringARaiseTakeEffectSafely) {
  Listener& a = Make("A");
  Listener& b = Make("B");
  Listener& c = Make("C");
  signal.Subscribe(a, [&](int) {
    calls.push_back("a");
    signal.Unsubscribe(b);
    signal.Subscribe(c, [this](int) { calls.push_back("c"); });
  });
  signal.Subscribe(b, [this](int) { calls.push_back("b"); });
  signal.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"})) << "b left before its turn; c waits for the next raise";
  // The first raise left a and a single c subscribed. Without a, the next raise adds no further c
  // and reaches just that one.
  signal.Unsubscribe(a);
  calls.clear();
  signal.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST_F(Signals, ASubscriberWhoseComponentIsGoneIsNeverCalled) {
  {
    // This world ends with the block and takes the component with it, while the signal lives on in
    // the fixture and is never told to unsubscribe.
    World other;
    Listener& gone = *other.CreateObject("Gone")->AddComponent<Listener>();
    signal.Subscribe(gone, [this](int) { calls.push_back("gone"); });
  }
  EXPECT_FALSE(signal.HasSubscribers());
  signal.Raise(0);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace engine
