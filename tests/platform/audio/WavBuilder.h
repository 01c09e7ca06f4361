/*
 * The helpers nest: U16 and U32 write numbers, Chunk wraps a body, Fmt and Samples16 fill the two
 * usual chunks, and Riff puts the file header in front.
 */
#pragma once
// Builds RIFF WAVE files byte by byte, so tests can break any part of one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::audio_test {

// Low byte first, as RIFF stores numbers; bits above the lower 16 are dropped.
inline std::string U16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// The size field leaves out the pad byte: "abc" is announced as 3 bytes but takes 4. A given
// `size` replaces the true one without changing the body.
inline std::string Chunk(const std::string& id, const std::string& body, std::optional<std::uint32_t> size = {}) {
  std::string chunk = id + U32(size.value_or(static_cast<std::uint32_t>(body.size()))) + body;
  if (body.size() % 2 != 0) chunk += '\0';
  return chunk;
}

// Designated initializers must follow the declaration order, so reordering these members breaks
// callers such as {.code = 3, .bits = 64}.
struct Format {
  std::uint16_t code = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::optional<std::uint16_t> block_align = std::nullopt;
  std::optional<std::uint32_t> byte_rate = std::nullopt;
};

inline std::string Fmt(const Format& f) {
  // A given block align also feeds the derived byte rate; mono 16-bit at 8000 Hz gives 2 and
  // 16000.
  const std::uint16_t align = f.block_align.value_or(static_cast<std::uint16_t>(f.channels * f.bits / 8));
  return Chunk("fmt ", U16(f.code) + U16(f.channels) + U32(f.rate) + U32(f.byte_rate.value_or(f.rate * align)) +
                           U16(align) + U16(f.bits));
}

inline std::string Samples16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t s : samples) bytes += U16(static_cast<std::uint16_t>(s));
  return bytes;
}

// "RIFF", its size (the true one unless given), "WAVE", then the chunks.
inline std::string Riff(const std::string& chunks, std::optional<std::uint32_t> size = {}) {
  // The 4 counts "WAVE"; the 8 bytes before it are not part of the size.
  return "RIFF" + U32(size.value_or(static_cast<std::uint32_t>(chunks.size() + 4))) + "WAVE" + chunks;
}

inline std::string MonoWav(const std::vector<std::int16_t>& samples, std::uint32_t rate = 8000) {
  return Riff(Fmt({.rate = rate}) + Chunk("data", Samples16(samples)));
}

// The span only views the text, so the string has to outlive its use.
inline std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace engine::audio_test
