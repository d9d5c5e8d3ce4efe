// Starting programs from argument vectors, and opening documents with their handler.
#include "platform/ui/shell_execute.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The file name holds a space, a semicolon, a command substitution and backquotes, yet must reach
// cp as one argument. If a shell read the command line, touch would run and leave a file named
// "injected".
TEST(ShellExecuteTest, ArgumentsReachTheProgramAsTheyStand) {
  // The process ID keeps test runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("nx-spawn-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string source = "a file; $(touch injected) `x`";
  std::ofstream(folder / source) << "content";
  ASSERT_TRUE(nx::ui::LaunchProgram({"cp", source, "copy"}, folder.string()));
  // LaunchProgram does not wait for the program, so the copy is polled for every 10 ms, for at
  // most 5 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(folder / "copy") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(fs::exists(folder / "copy"));
  EXPECT_FALSE(fs::exists(folder / "injected"));
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{"no-such-program-here"}, std::vector<std::string>{}, std::vector<std::string>{""}}) {
    // Cleared each time so that the ENOENT of the previous round cannot satisfy the check.
    errno = 0;
    EXPECT_FALSE(nx::ui::LaunchProgram(argv));
    EXPECT_EQ(errno, ENOENT) << "the reason is told";
  }
  fs::remove_all(folder);
}

// A watched program's lines come through its pipe, and its end through its descriptor.
TEST(ShellExecuteTest, AWatchedProgramsOutputAndEndReachItsStarter) {
  // With sh -c, the argument after the script becomes $0. It is passed on as plain text, so no
  // touch runs.
  auto child = nx::ui::ChildProcess::Start({"/bin/sh", "-c", "echo first; echo second; exit 3", "$(touch x)"});
  ASSERT_NE(child, nullptr);
  EXPECT_GE(child->ProcessFd(), 0);
  // Gives the shell time to write, so that the read with no waiting time finds a line.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(child->ReadLine(0), "first") << "a line there already needs no time";
  EXPECT_EQ(child->ReadLine(5000), "second");
  EXPECT_EQ(child->ReadLine(5000), std::nullopt) << "its output ended";
  // The pipe can close slightly before the process ends, so the end is waited for separately.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!child->HasEnded() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(child->HasEnded());
  EXPECT_EQ(nx::ui::ChildProcess::Start({"sh", "-c", "true"}), nullptr) << "no search in PATH";
  auto silent = nx::ui::ChildProcess::Start({"/bin/sleep", "5"});
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->ReadLine(20), std::nullopt) << "no line in time";
  // Keeps the sleeping program from outliving the test.
  kill(silent->Pid(), SIGKILL);
}

TEST(ShellExecuteTest, OpeningGoesToTheDesktopsHandler) {
  std::vector<std::vector<std::string>> launched;
  // The replacement records the arguments and starts nothing. The previous launcher is kept and
  // put back at the end.
  const auto previous = nx::ui::SetProgramLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    launched.push_back(argv);
    return true;
  });
  EXPECT_GT(reinterpret_cast<std::intptr_t>(
                ShellExecuteW(nullptr, u"open", u"https://example.com/a b", nullptr, nullptr, SW_SHOWNORMAL)),
            32);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, u"print", u"x.txt", nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, nullptr, u"x.txt", u"-p", nullptr, 1)),
            SE_ERR_NOASSOC);
  // Only the first call launched anything, with the address, space included, as a single argument.
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/a b"}}));
  nx::ui::SetProgramLauncher(previous);
}

}  // namespace
