#pragma once
// The loaders under test read files; each fuzz input is written to a file of the
// process's own, so parallel fuzzing jobs never share one.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace fuzz {


// Removed when the process ends normally; a crashing run leaves it for a look.
inline const std::filesystem::path& Folder() {
  static const engine::test::TempFolder folder("momsday-fuzz-" + std::to_string(getpid()));
  return folder.Path();
}

// `name` may lead through folders of Folder() that exist.
inline std::filesystem::path WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

// A broken promise of the loader: libFuzzer records the input as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
