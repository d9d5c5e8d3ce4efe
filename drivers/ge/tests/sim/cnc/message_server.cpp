// A stand-in for the CNC vendor's unsolicited message server program, which is not part of
// this system. It only runs: the Focas1 driver starts it and finds it among the processes by
// its file name. Each start appends its process ID to "<argv[0]>.log", so that a test counts
// the starts; while "<argv[0]>.exit" exists it ends at once (a program that starts but never
// stays up). It ends on SIGTERM or SIGINT, and on its own once the process that started it is
// gone.
#include <unistd.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return 2;
  const std::string self = argv[0];
  {
    std::ofstream log(self + ".log", std::ios::app);
    log << getpid() << '\n';
  }
  if (access((self + ".exit").c_str(), F_OK) == 0) return 0;
  const pid_t parent = getppid();
  while (getppid() == parent) usleep(100 * 1000);
  return 0;
}
