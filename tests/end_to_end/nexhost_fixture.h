// A program folder of its own for one test of the server program: the built program folder's
// files linked in (the program itself copied, so that it finds this folder as its own), an
// ini file that serves the configuration page on any free port, and a runtime folder of its
// own for the single-instance lock.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace nx::app::test {

class ProgramFolder {
 public:
  // `withProjects`: the projects folder with the default project "simdemo.opf"; without it
  // the folder is empty. `iniText` is added to the ini file.
  explicit ProgramFolder(bool withProjects = true, const std::string& iniText = {});
  ~ProgramFolder();
  std::filesystem::path Path() const { return m_folder.Os("bin"); }
  std::filesystem::path Program() const { return Path() / "nexhost"; }

 private:
  TempFolder m_folder;
};

// A started nexhost process with its standard output read line by line.
class ServerProcess {
 public:
  ServerProcess(const ProgramFolder& folder, std::vector<std::string> arguments);
  ~ServerProcess();

  // Waits for a line of standard output that holds `text`; false when the process ended or
  // the time passed first.
  bool WaitForLine(const std::string& text, std::chrono::milliseconds limit);
  // Waits for the end; its exit code, or -1 when it did not end in time (it is then killed),
  // or 128 + the signal that ended it.
  int WaitForExit(std::chrono::milliseconds limit);
  void Signal(int signal) const;
  const std::string& Output() const { return m_output; }

 private:
  pid_t m_pid = -1;
  int m_stdout = -1;
  std::string m_output;
};

}  // namespace nx::app::test
