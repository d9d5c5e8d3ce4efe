// Two linked pseudo-terminals made by socat, for tests: what is written to one end is read at
// the other. socat runs as a child process for the life of the object.
#pragma once

#include <sys/types.h>

#include <string>

namespace nx::serial::testing {

class SocatPair {
 public:
  SocatPair() = default;
  ~SocatPair();
  SocatPair(const SocatPair&) = delete;
  SocatPair& operator=(const SocatPair&) = delete;

  // Starts socat and waits (a few seconds at most) for both links; on failure returns false
  // and tells why.
  bool Start(std::string& why);
  // Stops socat; afterwards both ends are hung up.
  void Stop();

  const std::string& PathA() const { return pathA_; }
  const std::string& PathB() const { return pathB_; }

 private:
  std::string folder_;
  std::string pathA_;
  std::string pathB_;
  pid_t pid_ = -1;
};

}  // namespace nx::serial::testing
