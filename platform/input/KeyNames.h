#pragma once
// The names keys go by, as game code and scripts write them ("w", "left shift",
// "escape", "1", "space"), and the virtual buttons that stand for a key ("Jump").
// A key is known by its index in the one table; names are matched exactly.

#include <optional>
#include <string_view>

namespace engine {

using KeyId = int;

std::optional<KeyId> FindKey(std::string_view name);
std::string_view KeyName(KeyId key);
int KeyCount();

// A virtual button's key: "Jump" is "space".
std::optional<KeyId> FindButtonKey(std::string_view button);

// A key name or a virtual button name, as an on-screen control may hold.
std::optional<KeyId> FindKeyOrButton(std::string_view name);

}  // namespace engine
