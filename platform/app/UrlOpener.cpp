#include "platform/app/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/EventStream.h"
#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxAddressLength = 2048;
constexpr std::size_t kMaxLoggedLength = 120;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// No shell of ours ever sees the address: it travels as one argv entry, so quotes,
// ';', '$' and '&' are harmless to us and legal in real links. The opener on the other
// side is itself a script, though, so the address is held to the RFC 3986 character
// set: that refuses whitespace, controls, non-ASCII, '"', '`', '\\', '|', '<', '>',
// '^', '{', '}' and stray '%', none of which a well-formed address contains.
bool IsUriCharacter(char c) {
  if (IsAlpha(c) || IsDigit(c)) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

bool HasOnlyUriCharacters(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%') {
      if (i + 2 >= url.size() || !IsHexDigit(url[i + 1]) || !IsHexDigit(url[i + 2])) {
        return false;
      }
      i += 2;
    } else if (!IsUriCharacter(url[i])) {
      return false;
    }
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

bool IsHostCharacter(char c) {
  return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '%';
}

// host[:port]. Credentials are refused: the game's links never carry them, and
// "trusted.example@other.example" is a known way to disguise the real host.
bool IsValidAuthority(std::string_view authority) {
  std::size_t host_end = 0;
  if (!authority.empty() && authority.front() == '[') {
    host_end = authority.find(']');
    if (host_end == std::string_view::npos || host_end == 1) return false;
    for (char c : authority.substr(1, host_end - 1)) {
      if (!IsHexDigit(c) && c != ':' && c != '.') return false;
    }
    ++host_end;
  } else {
    while (host_end < authority.size() && IsHostCharacter(authority[host_end])) ++host_end;
    if (host_end == 0) return false;
  }
  const std::string_view rest = authority.substr(host_end);
  if (rest.empty()) return true;
  if (rest.front() != ':') return false;
  for (char c : rest.substr(1)) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Refused addresses are untrusted text: escape them so they cannot forge log lines
// (or break the JSON trace with invalid UTF-8), and cut them short.
std::string Printable(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < url.size() && i < kMaxLoggedLength; ++i) {
    const auto byte = static_cast<unsigned char>(url[i]);
    if (byte == '\\' || byte == '"') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  if (url.size() > kMaxLoggedLength) out += "...";
  return out;
}

bool Accept(std::string_view url) {
  if (IsSafeWebAddress(url)) return true;
  Log::Warning("refused to open address \"" + Printable(url) + "\"");
  return false;
}

}  // namespace

bool IsSafeWebAddress(std::string_view url) {
  if (url.size() > kMaxAddressLength || !HasOnlyUriCharacters(url)) return false;
  std::string_view rest;
  if (StartsWithIgnoringCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithIgnoringCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  return IsValidAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

UrlOpener::~UrlOpener() = default;

bool SystemUrlOpener::Open(std::string_view url) {
  if (!Accept(url)) return false;

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  // The game may block or ignore signals; the opener and the browser it starts
  // expect the defaults.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = "xdg-open";
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) {
    Log::Warning("could not start " + program + ": " + std::strerror(error));
    return false;
  }

  // The opener may live as long as the browser it starts; reap it off the game thread.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
  if (!Accept(url)) return false;
  EventStream::Emit("url", {{"address", url}});
  return true;
}

}  // namespace engine
