// The preference store's file: whatever the disk holds reads as values or as damaged,
// and values read write back to a file that reads as the same values. The input is
// also read with a footer that fits it, so the checksum does not hide the lines from
// the fuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzFile.h"
#include "platform/prefs/PrefsFile.h"

namespace {

using engine::PrefsValues;

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// The input's key lines under the header, closed as the store closes a file it wrote. A
// whole file keeps its header and has its own last line replaced.
std::string Sealed(std::string_view input) {
  constexpr std::string_view kHeader = "momsday-prefs 1\n";
  std::string body = input.starts_with(kHeader) ? std::string(input) : std::string(kHeader) + std::string(input);
  if (!body.ends_with('\n')) body += '\n';
  if (const std::size_t last = body.rfind('\n', body.size() - 2);
      last != std::string::npos && last + 1 >= kHeader.size() && body.compare(last + 1, 4, "end ") == 0) {
    body.resize(last + 1);
  }
  const auto lines = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) - 1;
  char footer[40];
  std::snprintf(footer, sizeof footer, "end %zu %08x\n", lines, static_cast<unsigned>(Crc32(body)));
  return body + footer;
}

void Check(std::string_view text) {
  std::string problem;
  const std::optional<PrefsValues> values = engine::ReadPrefsText(text, problem);
  if (!values) {
    if (problem.empty()) fuzz::Fail("a damaged file reads without saying why");
    return;
  }
  const std::string written = engine::WritePrefsText(*values);
  const std::optional<PrefsValues> again = engine::ReadPrefsText(written, problem);
  if (!again) fuzz::Fail("written values do not read back: " + problem);
  if (*again != *values) fuzz::Fail("written values read back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);
  Check(Sealed(input));
  return 0;
}
