// The registry file of one test: the process's registry store is pointed at a fresh file named
// after the running test and the process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/registry/registry_store.h"
#include "tests/support/temp_folder.h"

namespace nx::opc::testing {

// Backs the registry with an empty file named `prefix`, the running test's name and the
// process ID; the path, for the test to remove.
inline std::filesystem::path UseTestRegistryFile(const std::string& prefix) {
  const std::filesystem::path file =
      ProcessTempPath(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".reg");
  std::filesystem::remove(file);
  const std::string narrow = file.string();
  registry::UseStoreFile(std::u16string(narrow.begin(), narrow.end()));
  return file;
}

}  // namespace nx::opc::testing
