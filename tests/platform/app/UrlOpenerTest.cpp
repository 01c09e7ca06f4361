/*
 * Checks which addresses IsSafeWebAddress accepts and what RecordingUrlOpener reports for them.
 * Two tables cover the rule itself, one of accepted and one of refused addresses. The opener tests
 * then follow an address into the event stream: an accepted one becomes a "url" event, a refused
 * one a warning in the log whose text has to stay short and printable.
 */
#include "platform/app/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventStream.h"

namespace engine {
namespace {

using namespace std::string_literals;

TEST(UrlSafetyTest, AcceptsPlainWebAddresses) {
  // The prefix is 20 characters long, so 2028 letters bring the address to exactly 2048, the
  // longest one accepted.
  const std::string longest = "https://example.com/" + std::string(2048 - 20, 'a');
  for (const std::string& url : {
           "http://example.com"s,
           "https://example.com/"s,
           "HTTPS://Example.COM/Path"s,
           "hTtP://example.com"s,
           "https://example.com:8443/a/b?q=1&r=two#section"s,
           "https://example.com?q"s,
           "https://example.com#top"s,
           "http://127.0.0.1/"s,
           "http://[::1]:8080/"s,
           "http://sub-domain.example_host.com"s,
           "https://example.com/a%20b%C3%A4"s,
           "https://example.com/it's;$(fine)"s,
           longest,
       }) {
    EXPECT_TRUE(IsSafeWebAddress(url)) << testing::PrintToString(url);
  }
}

TEST(UrlSafetyTest, RefusesEverythingElse) {
  // One letter more than the longest accepted address, 2049 characters in all.
  const std::string too_long = "https://example.com/" + std::string(2048 - 19, 'a');
  // The s suffix keeps the full length of each literal. Without it the entry with \0 would end at
  // the zero byte and test a plain address instead. The entries vary the scheme, the host and
  // port, user information, forbidden characters and incomplete percent escapes, mostly one at a
  // time.
  for (const std::string& url : {
           ""s,
           "example.com"s,
           "/relative/path"s,
           "//example.com"s,
           "javascript:alert(1)"s,
           "JavaScript://example.com/%0aalert(1)"s,
           "file:///etc/passwd"s,
           "data:text/html,<b>x</b>"s,
           "mailto:mom@example.com"s,
           "ftp://example.com"s,
           "httpx://example.com"s,
           "https//example.com"s,
           "http:/example.com"s,
           "http://"s,
           "https://"s,
           "http:///path"s,
           "http://?q"s,
           "http://#top"s,
           "http://:80/"s,
           "http://example.com:80x/"s,
           "http://[::1/"s,
           "http://[]/"s,
           "http://user:pw@example.com/"s,
           "http://trusted.example@other.example/"s,
           " http://example.com"s,
           "-http://example.com"s,
           "http://exa mple.com"s,
           "http://example.com/a b"s,
           "http://example.com/\t"s,
           "http://example.com/\n[error] forged"s,
           "http://example.com/\r"s,
           "http://example.com/\x7f"s,
           "http://example.com/\0tail"s,
           "http://ex\xc3\xa4mple.com/"s,
           "http://example.com/\xff"s,
           "http://example.com/\"quoted\""s,
           "http://example.com/`id`"s,
           "http://example.com/a|b"s,
           "http://example.com/a\\b"s,
           "http://example.com/<script>"s,
           "http://example.com/%"s,
           "http://example.com/%4"s,
           "http://example.com/%zz"s,
           too_long,
       }) {
    // PrintToString escapes control characters, so a failing entry stays readable in the test
    // output.
    EXPECT_FALSE(IsSafeWebAddress(url)) << testing::PrintToString(url);
  }
}

class RecordingUrlOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    token_ = EventStream::Subscribe([this](std::string_view event, const EventFields& fields) {
      events_.emplace_back(std::string(event), fields);
    });
  }
  // The callback captures this, so it has to be removed before the fixture is destroyed.
  void TearDown() override { EventStream::Unsubscribe(token_); }

  // Returns copies in order of arrival and leaves the recorded list as it is, so a test can ask
  // for several event names.
  std::vector<EventFields> FieldsOf(std::string_view event) const {
    std::vector<EventFields> found;
    for (const auto& [name, fields] : events_) {
      if (name == event) found.push_back(fields);
    }
    return found;
  }

  RecordingUrlOpener opener_;
  int token_ = 0;
  std::vector<std::pair<std::string, EventFields>> events_;
};

TEST_F(RecordingUrlOpenerTest, RecordsAcceptedAddress) {
  EXPECT_TRUE(opener_.Open("https://example.com/help?topic=1"));
  // A total of one also shows that accepting an address logs nothing.
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].first, "url");
  EXPECT_EQ(events_[0].second, EventFields({{"address", "https://example.com/help?topic=1"}}));
}

TEST_F(RecordingUrlOpenerTest, RefusedAddressIsOnlyAWarning) {
  EXPECT_FALSE(opener_.Open("javascript:alert(1)"));
  EXPECT_TRUE(FieldsOf("url").empty());
  const auto logs = FieldsOf("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "warning");
  // The warning quotes the refused address; this one is printable ASCII, so it must appear
  // unchanged.
  EXPECT_NE(logs[0]["text"].get<std::string>().find("javascript:alert(1)"), std::string::npos);
}

TEST_F(RecordingUrlOpenerTest, WarningCannotForgeLinesOrBreakTheTrace) {
  for (const std::string& url : {
           "http://example.com/\n[error] forged"s,
           "http://example.com/\r\x1b[2K\x01"s,
           "http://example.com/\xff\xfe"s,
           "http://example.com/" + std::string(5000, '\n'),
       }) {
    // Drops the warning of the previous address, so the single log event expected below belongs to
    // this one.
    events_.clear();
    EXPECT_FALSE(opener_.Open(url));
    const auto logs = FieldsOf("log");
    ASSERT_EQ(logs.size(), 1u);
    // The bytes \xff\xfe are not valid UTF-8 and could make serialising throw if they were copied
    // into the text as they are.
    EXPECT_NO_THROW(logs[0].dump());
    const std::string text = logs[0]["text"].get<std::string>();
    // The last address has 5000 line feeds, so escaping alone would not do: the quoted part must
    // also be cut.
    EXPECT_LT(text.size(), 600u);
    for (char c : text) {
      // Holds for either signedness of char: bytes from 0x80 up are negative and fail the first
      // comparison, or are large and fail the second.
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace engine
