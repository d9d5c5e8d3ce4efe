// Runs a shell command of a test (a peer tool such as mbpoll) and keeps its status and its
// output, standard error included.
#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace nx::test {

struct CommandRun {
  int status = -1;
  std::string output;
};

inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) run.output += chunk.data();
  run.status = pclose(pipe);
  return run;
}

}  // namespace nx::test
