// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths/paths.h"

// A path under the temporary directory named `name` and this process's ID: test programs that
// run at once (the sanitizer builds of one tree, or two trees) keep out of each other's files.
inline std::filesystem::path ProcessTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nx-files-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The path of `name` in the folder, as the code above holds paths (UTF-16).
  std::u16string Wide(const std::string& name) const { return nx::paths::FromOs((path_ / name).string()); }
  std::filesystem::path Os(const std::string& name) const { return path_ / name; }

  std::string ReadAll(const std::string& name) const {
    std::ifstream in(Os(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteAll(const std::string& name, const std::string& bytes) const {
    std::ofstream(Os(name), std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};
