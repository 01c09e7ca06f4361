#pragma once
// The preference store's file (docs/engine.md, "Preference store"): one key a line with
// its value, closed by a line with the count and a CRC-32 of everything before it, so a
// file that was cut short or changed on the disk reads as damaged rather than as values.
//
//   momsday-prefs 1
//   2 Mummy
//   3 level
//   end 2 b7453503

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using PrefsValues = std::map<std::string, int, std::less<>>;

std::string WritePrefsText(const PrefsValues& values);
// Null when the text is not a whole, unchanged file; `problem` then says why.
std::optional<PrefsValues> ReadPrefsText(std::string_view text, std::string& problem);

}  // namespace engine
