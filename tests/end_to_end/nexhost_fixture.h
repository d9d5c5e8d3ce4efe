// A program folder of its own for one test of the server program: the built program folder's
// files linked in (the program itself copied, so that it finds this folder as its own), an
// ini file that serves the configuration page on any free port, and a runtime folder of its
// own for the single-instance lock. Beside it the server run either as the application
// object in the test's process or as a process of its own (or any other program run so).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "server/runtime/app/server_app.h"
#include "tests/support/temp_folder.h"

class CChannel;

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

// A copy of the built default project in the folder under the name; its path.
std::filesystem::path CopyDefaultProject(const ProgramFolder& folder, const std::string& name);

// The application object of the test's process (the test's thread is its main thread), shut
// down at the end of the test however it ends.
class InProcessServer {
 public:
  explicit InProcessServer(std::vector<std::string> arguments = {});
  ~InProcessServer();
  CServerApp app;
  bool started = false;
};

// A channel of the installed driver added to the project of the server in the test's process,
// without devices; null when the driver is not installed or the project refused the channel.
CChannel* AddChannelOf(CServerApp& app, const WCHAR* driverName, const WCHAR* channelName);

// A started nexhost process (or another program) with its standard output read line by line.
class ServerProcess {
 public:
  ServerProcess(const ProgramFolder& folder, std::vector<std::string> arguments);
  ServerProcess(const std::string& program, std::vector<std::string> arguments);
  ~ServerProcess();

  // Waits for a line of standard output that holds `text`; false when the process ended or
  // the time passed first.
  bool WaitForLine(const std::string& text, std::chrono::milliseconds limit);
  // Waits for the end, calling `meanwhile` (when given) between looks; its exit code, or -1
  // when it did not end in time (it is then killed), or 128 + the signal that ended it. When
  // the process ends or the time passes while `meanwhile` runs a modal loop (a dialog the
  // process opened and never closed), every loop open on this thread is ended (its dialogs
  // cancelled) so that the wait returns at once.
  int WaitForExit(std::chrono::milliseconds limit, const std::function<void()>& meanwhile = nullptr);
  void Signal(int signal) const;
  // The process is running and has a handler of its own for the signal (as /proc shows).
  bool Catches(int signal) const;
  const std::string& Output() const { return m_output; }

 private:
  pid_t m_pid = -1;
  int m_stdout = -1;
  std::string m_output;
};

}  // namespace nx::app::test
