/*
 * Exercises a registry that holds one instance per interface type, made by the type's MakeDefault
 * on first use and replaceable through Install. Greeter counts its destructions, which shows who
 * owns an instance at a given moment. The registry is reached through static calls and outlives a
 * test, so the fixture resets it after each one.
 */
#include "platform/core/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

// Any interface that names its default can be a service.
class Greeter {
 public:
  explicit Greeter(std::string word, int* destroyed = nullptr) : word_(std::move(word)), destroyed_(destroyed) {}
  virtual ~Greeter() {
    // The counter is optional; the default greeter goes without one.
    if (destroyed_ != nullptr) ++*destroyed_;
  }
  const std::string& Word() const { return word_; }
  static std::unique_ptr<Greeter> MakeDefault() { return std::make_unique<Greeter>("default"); }

 private:
  std::string word_;
  int* destroyed_;
};

class Counter {
 public:
  virtual ~Counter() = default;
  int count = 0;
  static std::unique_ptr<Counter> MakeDefault() { return std::make_unique<Counter>(); }
};

class ServicesTest : public testing::Test {
 protected:
  void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesTest, GetMakesTheDefaultOnceAndInstallReplacesIt) {
  Greeter& first = Services::Get<Greeter>();
  EXPECT_EQ(first.Word(), "default");
  EXPECT_EQ(&Services::Get<Greeter>(), &first);

  int destroyed = 0;
  std::unique_ptr<Greeter> previous = Services::Install<Greeter>(std::make_unique<Greeter>("fake", &destroyed));
  EXPECT_EQ(previous.get(), &first) << "handed back, not destroyed";
  EXPECT_EQ(Services::Get<Greeter>().Word(), "fake");

  // Installing null returns to the default. The returned fake is not kept, so it dies at the end
  // of this statement.
  Services::Install<Greeter>(nullptr);
  EXPECT_EQ(destroyed, 1) << "the caller let go of the one handed back";
  EXPECT_EQ(Services::Get<Greeter>().Word(), "default");
}

TEST_F(ServicesTest, ResetDropsEveryServiceBackToItsDefault) {
  int destroyed = 0;
  Services::Install<Greeter>(std::make_unique<Greeter>("fake", &destroyed));
  Services::Get<Counter>().count = 5;
  // Must happen inside the test: the fake points at the local counter, which is gone by the time
  // TearDown runs.
  Services::Reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Services::Get<Greeter>().Word(), "default");
  EXPECT_EQ(Services::Get<Counter>().count, 0);
}

}  // namespace
}  // namespace engine
