// Scenario scripts: any text parses into steps or into errors that name their line, and
// every word the tokenizer finds reads back as the same word from its raw text.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzFile.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/script/ScenarioScript.h"

namespace {

using namespace engine;

// Built on the first call and kept for the whole run, so the returned reference stays valid
// between inputs. The sink is declared before the host because statics are destroyed in reverse
// order, and the host holds its address.
const ActionRegistry& Actions() {
  static std::ostringstream sink;
  static HeadlessHost host([] {
    RunOptions options;
    options.out = &sink;
    options.err = &sink;
    return options;
  }());
  return host.Actions();
}

// A line the tokenizer rejects is skipped here, since only accepted words promise to read back.
void CheckWords(std::string_view line) {
  const TokenizedLine tokens = TokenizeScriptLine(line);
  if (!tokens.error.empty()) return;
  for (const ScriptWord& word : tokens.words) {
    const TokenizedLine again = TokenizeScriptLine(word.raw);
    if (!again.error.empty() || again.words.size() != 1) fuzz::Fail("a word's raw text is not one word: " + word.raw);
    const ScriptWord& same = again.words.front();
    if (same.text != word.text || same.quoted != word.quoted || same.raw != word.raw) {
      fuzz::Fail("a word reads differently from its raw text: " + word.raw);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScenarioScript script = ParseScenario(text, "fuzz.scenario", Actions());
  std::size_t lines = 0;
  // Counts lines as it cuts them. A last line without a newline ends at the text's size, and a
  // closing newline opens no further line: "a\n" gives 1, "a\n\nb" gives 3, empty text 0.
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    CheckWords(text.substr(start, end - start));
    start = end + 1;
  }
  int previous = 0;
  for (const ScriptStep& step : script.steps) {
    // Step lines start at 1 and must rise strictly, so two steps on one line fail as well.
    if (step.line <= previous || static_cast<std::size_t>(step.line) > lines) fuzz::Fail("a step out of line order");
    if (!step.action) fuzz::Fail("a step without an action");
    previous = step.line;
  }
  for (const std::string& error : script.errors) {
    if (!error.starts_with("fuzz.scenario:")) fuzz::Fail("an error that does not name the script: " + error);
  }
  return 0;
}
