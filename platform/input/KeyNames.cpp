/*
 * Numbers the keys by their place in one list of names and finds them again through a hash map
 * made from that list, so FindKey and KeyName undo each other. Both tables are built on first use
 * and stay unchanged. A button is looked up as the name of its key.
 */
#include "platform/input/KeyNames.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The order here sets the ids: "a" is 0, "0" is 26, "f1" is 36 and "space" is 48. A name put in
// the middle renumbers those after it.
std::vector<std::string> MakeTable() {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (int f = 1; f <= 12; ++f) names.push_back("f" + std::to_string(f));
  for (const char* name :
       {"space", "return", "escape", "backspace", "tab", "delete", "insert", "home", "end", "page up", "page down",
        "up", "down", "left", "right", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
        "right alt", "caps lock", "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`"}) {
    names.emplace_back(name);
  }
  return names;
}

const std::vector<std::string>& Table() {
  static const std::vector<std::string> table = MakeTable();
  return table;
}

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const std::unordered_map<std::string, KeyId, NameHash, std::equal_to<>>& Index() {
  static const auto index = [] {
    std::unordered_map<std::string, KeyId, NameHash, std::equal_to<>> made;
    for (std::size_t i = 0; i < Table().size(); ++i) made.emplace(Table()[i], static_cast<KeyId>(i));
    return made;
  }();
  return index;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kButtons = {{{"Jump", "space"}}};

}  // namespace

std::optional<KeyId> FindKey(std::string_view name) {
  const auto it = Index().find(name);
  if (it == Index().end()) return std::nullopt;
  return it->second;
}

// A key outside the table throws std::out_of_range; a negative one does too, as the cast makes it
// huge.
std::string_view KeyName(KeyId key) { return Table().at(static_cast<std::size_t>(key)); }

int KeyCount() { return static_cast<int>(Table().size()); }

std::optional<KeyId> FindButtonKey(std::string_view button) {
  for (const auto& [name, key] : kButtons) {
    if (name == button) return FindKey(key);
  }
  return std::nullopt;
}

std::optional<KeyId> FindKeyOrButton(std::string_view name) {
  if (std::optional<KeyId> key = FindKey(name)) return key;
  return FindButtonKey(name);
}

}  // namespace engine
