/*
 * Names a temporary folder after the running test plus a random number, so that tests and parallel
 * runs stay apart, and leaves creating and removing it to the base class.
 */
#pragma once
// An empty folder of the test's own under the system's temporary folder, removed after.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace engine::test {

class ScratchFolder : public TempFolder {
 public:
  ScratchFolder() : TempFolder(NameForCurrentTest()) {}

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static std::string NameForCurrentTest() {
    // Null when no test is running, so this object must be made inside one.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "momsday-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                       std::to_string(std::random_device{}());
    // A slash would make nested folders, of which the base class would remove only the innermost.
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
    return name;
  }
};

}  // namespace engine::test
