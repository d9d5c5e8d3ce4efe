// The longest input libFuzzer makes, set by a fuzz target itself: a receive path that takes an
// input command by command spends on one long input what many short ones cost, so a target may
// keep its inputs short unless the command line says otherwise.
//
//   extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
//     nx::sim::LimitInputLength(256, *argc, *argv);
//     return 0;
//   }
//
// Header only, free of the test host and the simulator library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nx::sim {

// Adds -max_len=`longest` to libFuzzer's command line (which it reads after its initialisation
// hook), unless `longest` is 0 or the line has a -max_len of its own.
inline void LimitInputLength(std::size_t longest, int& argc, char**& argv) {
  if (longest == 0) return;
  const std::string_view flag = "-max_len=";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with(flag)) return;
  }
  static std::string limit;
  static std::vector<char*> longer;
  limit = std::string(flag) + std::to_string(longest);
  longer.assign(argv, argv + argc);
  longer.insert(longer.begin() + 1, limit.data());
  longer.push_back(nullptr);
  argv = longer.data();
  argc = static_cast<int>(longer.size()) - 1;
}

}  // namespace nx::sim
