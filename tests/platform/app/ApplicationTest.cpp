/*
 * Checks the static state of Application: the quit request, the settings and the installed URL
 * opener. That state outlives a single test, so the fixture resets it before and after each one.
 * What Application announces is observed through an EventStream subscription that copies events
 * into a list for the tests to count.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventStream.h"

namespace engine {
namespace {

// Notes each address in a list owned by the test and then gives a fixed answer. In these tests the
// list is gone before TearDown drops the opener, so a destructor added here must not touch it.
class FakeOpener : public UrlOpener {
 public:
  FakeOpener(std::vector<std::string>* seen, bool answer) : seen_(seen), answer_(answer) {}
  bool Open(std::string_view url) override {
    seen_->emplace_back(url);
    return answer_;
  }

 private:
  std::vector<std::string>* seen_;
  bool answer_;
};

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    // Resets before subscribing, so nothing the reset might announce lands in the recorded events.
    Application::Reset();
    token_ = EventStream::Subscribe([this](std::string_view event, const EventFields& fields) {
      events_.emplace_back(std::string(event), fields);
    });
  }
  void TearDown() override {
    // The callback captures this, and the fixture object is destroyed after its test, so a
    // subscription left behind would write into a dead object.
    EventStream::Unsubscribe(token_);
    Application::Reset();
  }

  int Count(std::string_view event) const {
    int count = 0;
    for (const auto& [name, fields] : events_) count += name == event ? 1 : 0;
    return count;
  }

  int token_ = 0;
  std::vector<std::pair<std::string, EventFields>> events_;
};

TEST_F(ApplicationTest, QuitIsAnnouncedOnceUntilReset) {
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].first, "quit");
  EXPECT_TRUE(events_[0].second.empty());

  Application::Reset();
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  // The list is not cleared in between, so the count is one from before the reset and one from
  // after it.
  EXPECT_EQ(Count("quit"), 2);
}

TEST_F(ApplicationTest, ResetRestoresDefaults) {
  Application::SetTargetFrameRate(30);
  Application::SetProfile(Application::PlatformProfile::Desktop);
  Application::SetIdentifier("org.example.other");
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  EXPECT_FALSE(Application::IsPhone());
  EXPECT_EQ(Application::Identifier(), "org.example.other");

  Application::Reset();
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::Profile(), Application::PlatformProfile::Phone);
  EXPECT_TRUE(Application::IsPhone());
  EXPECT_EQ(Application::Identifier(), "com.momsday.game");
}

TEST_F(ApplicationTest, FrameRateBelowOneMeansPlatformDefault) {
  for (int rate : {0, -1, -60}) {
    // Sets 60 first, so that the -1 expected below cannot be a leftover of the default or of the
    // previous round.
    Application::SetTargetFrameRate(60);
    Application::SetTargetFrameRate(rate);
    EXPECT_EQ(Application::TargetFrameRate(), -1) << rate;
  }
}

TEST_F(ApplicationTest, OpenUrlAnswersWithTheInstalledOpener) {
  std::vector<std::string> seen;
  Application::SetUrlOpener(std::make_unique<FakeOpener>(&seen, false));
  EXPECT_FALSE(Application::OpenURL("https://example.com/a"));
  Application::SetUrlOpener(std::make_unique<FakeOpener>(&seen, true));
  EXPECT_TRUE(Application::OpenURL("https://example.com/b"));
  EXPECT_EQ(seen, (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
}

// A refused address proves which opener answered without starting a browser.
TEST_F(ApplicationTest, ResetAndNullPutBackTheSystemOpener) {
  std::vector<std::string> seen;
  Application::SetUrlOpener(std::make_unique<FakeOpener>(&seen, true));
  // The fake would answer true and note the address, so a false answer together with an empty list
  // shows that it is no longer installed.
  Application::Reset();
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));

  Application::SetUrlOpener(std::make_unique<FakeOpener>(&seen, true));
  Application::SetUrlOpener(nullptr);
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));

  EXPECT_TRUE(seen.empty());
  // One log event for each of the two refusals.
  EXPECT_EQ(Count("log"), 2);
}

}  // namespace
}  // namespace engine
