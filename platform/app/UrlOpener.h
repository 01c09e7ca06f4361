#pragma once
// Handing a web address to something outside the game. Addresses may come from data or
// players, so every opener validates before acting and refuses anything not plainly a
// web link.

#include <string_view>

namespace engine {

// Absolute http:// or https:// address (scheme in any case) with a non-empty host,
// at most 2048 bytes, made only of the characters a URI may hold.
bool IsSafeWebAddress(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener();
  // True when the address was accepted and handed on.
  virtual bool Open(std::string_view url) = 0;
};

// Starts the desktop's opener (xdg-open) without waiting for it.
class SystemUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;
};

// Headless: accepted addresses become "url" events; nothing is started.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url) override;
};

}  // namespace engine
