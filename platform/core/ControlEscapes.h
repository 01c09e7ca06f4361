#pragma once
// Text from data and players shown to a person: a name holding a line break or a terminal
// escape must not forge a line or repaint the screen.

#include <string>
#include <string_view>

namespace engine {

// `text` with every control character (C0, DEL, and C1 encoded in UTF-8) written as an
// escape: \n, \r, \t, \xHH, \u00HH. Everything else is kept byte for byte.
std::string EscapeControls(std::string_view text);

}  // namespace engine
