/*
 * Turns the preference map into the text of its file and back. Writing puts the header first, then
 * a line per key in the map's sorted order, and last a footer computed over all before it. Reading
 * checks the footer first and parses the lines only once the checksum holds; the first fault ends
 * it with a reason. Keys are accepted only in the spelling the writer gives them, so AppendKey and
 * ReadKey must change together.
 */
#include "platform/prefs/PrefsFile.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kHeader = "momsday-prefs 1\n";
constexpr std::string_view kEnd = "end ";

std::uint32_t Crc32(std::string_view bytes) {
  // Built once, at the first call: entry i is the remainder of byte i after eight shifts, so the
  // loop below takes a whole byte per step.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[i] = c;
    }
    return made;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Keys are any text: '%', control characters and DEL are written as %XX, so a key
// stays on its line and reads back byte for byte.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '%'; }

void AppendKey(std::string& out, std::string_view key) {
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (!NeedsEscape(byte)) {
      out += c;
      continue;
    }
    // Room for the percent sign, two digits and the closing zero; '%' itself becomes %25.
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
    out += escaped;
  }
}

// Lower-case digits give -1, because AppendKey writes upper case only.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> ReadKey(std::string_view written) {
  std::string key;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto byte = static_cast<unsigned char>(written[i]);
    if (byte != '%') {
      if (NeedsEscape(byte)) return std::nullopt;
      key += written[i];
      continue;
    }
    // Two characters must follow the percent sign: at i = 0, "%2" fails since 2 >= 2, while "%25"
    // passes.
    if (i + 2 >= written.size()) return std::nullopt;
    const int high = HexDigit(written[i + 1]);
    const int low = HexDigit(written[i + 2]);
    // An escape for a byte that needs none is refused, such as %41 for 'A', so no key has two
    // spellings.
    if (high < 0 || low < 0 || !NeedsEscape(static_cast<unsigned char>(high * 16 + low))) return std::nullopt;
    key += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return key;
}

// The number must fill the text: "12x" stops at the x and fails, as do an empty text and a value
// too large for Number.
template <class Number>
std::optional<Number> ReadWhole(std::string_view text, int base = 10) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

std::string Hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::string WritePrefsText(const PrefsValues& values) {
  std::string text(kHeader);
  for (const auto& [key, value] : values) {
    text += std::to_string(value);
    text += ' ';
    AppendKey(text, key);
    text += '\n';
  }
  // Taken before the footer is appended, since the reader computes the checksum over the body
  // alone.
  const std::uint32_t crc = Crc32(text);
  text += kEnd;
  text += std::to_string(values.size());
  text += ' ';
  text += Hex8(crc);
  text += '\n';
  return text;
}

std::optional<PrefsValues> ReadPrefsText(std::string_view text, std::string& problem) {
  auto fail = [&problem](std::string why) {
    problem = std::move(why);
    return std::nullopt;
  };
  if (!text.starts_with(kHeader)) return fail("does not start with \"momsday-prefs 1\"");
  if (!text.ends_with('\n')) return fail("is cut short");
  // The search starts before the final newline to find the one ahead of the footer. In the 47-byte
  // example in PrefsFile.h it finds offset 31, so the footer starts at 32 and is 14 long. With
  // only the header line nothing is found, npos + 1 wraps to 0 and the next check refuses the
  // text.
  const std::size_t end_line = text.rfind('\n', text.size() - 2) + 1;
  const std::string_view body = text.substr(0, end_line);
  const std::string_view footer = text.substr(end_line, text.size() - end_line - 1);
  if (end_line < kHeader.size() || !footer.starts_with(kEnd)) return fail("is cut short");
  const std::string_view counted = footer.substr(kEnd.size());
  const std::size_t space = counted.find(' ');
  const std::optional<std::size_t> count = ReadWhole<std::size_t>(counted.substr(0, space));
  const std::string_view crc_text = space == std::string_view::npos ? "" : counted.substr(space + 1);
  const std::optional<std::uint32_t> crc = crc_text.size() == 8 ? ReadWhole<std::uint32_t>(crc_text, 16) : std::nullopt;
  if (!count || !crc) return fail("has a bad last line");
  if (*crc != Crc32(body)) return fail("fails its checksum");

  PrefsValues values;
  std::string_view lines = body.substr(kHeader.size());
  for (int number = 2; !lines.empty(); ++number) {
    const std::size_t newline = lines.find('\n');
    const std::string_view line = lines.substr(0, newline);
    lines.remove_prefix(newline + 1);
    // Only the first space separates, so a key may hold spaces or be empty.
    const std::size_t gap = line.find(' ');
    const std::optional<int> value = ReadWhole<int>(line.substr(0, gap));
    const std::optional<std::string> key =
        gap == std::string_view::npos ? std::nullopt : ReadKey(line.substr(gap + 1));
    if (!value || !key) return fail("has a bad line " + std::to_string(number));
    if (!values.emplace(std::move(*key), *value).second) return fail("has a key twice on line " + std::to_string(number));
  }
  if (values.size() != *count) return fail("holds " + std::to_string(values.size()) + " keys, not " + std::to_string(*count));
  return values;
}

}  // namespace engine
