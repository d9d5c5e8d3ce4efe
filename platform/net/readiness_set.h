// A set of descriptors watched for readiness at once (epoll), for the threads that serve many
// sockets: each descriptor is added with what is wanted and a key of the caller's, and a wait
// returns the keys of the descriptors that became ready. An error or hang-up on a descriptor
// counts as ready for whatever was wanted, so that the next read or write reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/net/io_wait.h"

namespace nx::net {

struct Readiness {
  std::uint64_t key = 0;
  bool readable = false;
  bool writable = false;
};

class ReadinessSet {
 public:
  ReadinessSet();
  ~ReadinessSet();
  ReadinessSet(const ReadinessSet&) = delete;
  ReadinessSet& operator=(const ReadinessSet&) = delete;

  // False when the system refused the set (out of descriptors).
  bool IsValid() const { return m_fd >= 0; }

  // Each returns 0 or the errno value.
  int Add(int fd, bool wantRead, bool wantWrite, std::uint64_t key);
  int Modify(int fd, bool wantRead, bool wantWrite, std::uint64_t key);
  int Remove(int fd);

  // Waits until a descriptor is ready or the time limit passes (kNoTimeLimit: no limit) and
  // fills `ready` from the front; the count filled (0 after the time limit), or -1 with
  // `error` set. A wait interrupted by a signal returns 0.
  int Wait(std::span<Readiness> ready, Timeout timeout, int& error);

 private:
  int m_fd = -1;
};

}  // namespace nx::net
