// The driver modules the conformance suite runs over, and the name of each one's cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace nx::model::records_test {

// The program folder's drivers/, or the folder NX_CONFORMANCE_DRIVERS names (a driver run apart
// from files the program folder holds beside it).
inline std::filesystem::path DriversFolder() {
  if (const char* folder = std::getenv("NX_CONFORMANCE_DRIVERS"); folder != nullptr && *folder != 0) return folder;
  return std::filesystem::path(NX_PROGRAM_DIR) / "drivers";
}

// The "*_u.dll" file names of the folder, sorted.
inline std::vector<std::string> ProgramDrivers() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(DriversFolder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 6 && name.ends_with("_u.dll")) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The module's name without "_u.dll", with what is not a letter or digit as "_".
inline std::string DriverCaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.size() - std::string("_u.dll").size());
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

}  // namespace nx::model::records_test
