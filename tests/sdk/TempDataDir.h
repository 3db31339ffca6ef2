/*
 * Gives a test a unique directory under the system temp path and makes it the engine's data dir
 * for the object's lifetime. Tests place input files with Write and read results back with Lines.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace sdk::testing {

// A data dir of the test's own, removed with it; the settings go back to their defaults.
class TempDataDir {
 public:
  TempDataDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and it
    // creates the directory too.
    std::string pattern = (std::filesystem::temp_directory_path() / "cockpit-sdk-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    engine::Paths::SetDataDir(dir_);
    engine::Settings::Reset();
  }
  ~TempDataDir() {
    engine::Settings::Reset();
    engine::Paths::ResetDataDir();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  // A copy would delete the same directory a second time.
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A file that cannot be opened gives an empty list.
  std::vector<std::string> Lines(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace sdk::testing
