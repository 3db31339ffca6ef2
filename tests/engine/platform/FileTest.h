/*
 * Gives file tests a fresh temporary directory each. SetUp makes it and opens it to other users,
 * TearDown takes the rights back and deletes the tree, and the helpers in between write a file,
 * read one back and count what the directory holds.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

// A dir of the test's own, removed with it.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cockpit-files-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // buffer; dir is taken only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Open to the unprivileged user that some cases act as.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
  }
  void TearDown() override {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
  }
  void Put(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int Entries() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir), {}));
  }

  std::filesystem::path dir;
};

}  // namespace engine::testing
