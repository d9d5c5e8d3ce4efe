// Bytes of an MPI adapter as they come off the wire to the session: the first byte picks the
// request (its station, read or write, whether the node's time-outs retry it on each frame the
// adapter sends), the rest goes through the link's handshakes and reception into the set-up and
// the transaction. Whatever comes, the data stay within a reply's limit and the node's
// references within the adapter's.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/siemens/drv_s7_mpi/mpi_session.h"

using namespace nx;

namespace {

constexpr std::uint8_t kReadJob[] = {0x32, 0x01, 0x00, 0x00, 0x33, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x04, 0x01,
                                     0x12, 0x0A, 0x10, 0x02, 0x00, 0x02, 0x00, 0x05, 0x84, 0x00, 0x00, 0x00};

void Check(s7mpi::MpiSession& session) {
  if (session.Data().size() > s7mpi::MpiSession::kMaxData) __builtin_trap();
  const s7mpi::MpiNode& node = session.Node();
  if (node.local != s7mpi::kNoReference && node.local > s7mpi::kNoFreeReference) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const auto station = static_cast<std::uint8_t>(pick & 0x7F);
  const bool write = (pick & 0x80) != 0;
  std::size_t sent = 0;
  s7mpi::MpiSession session(
      [&sent](std::span<const std::uint8_t> bytes, s7mpi::MpiLink::Sent) { sent += bytes.size(); });
  session.Configure({.localStation = 0, .encapsulated = (pick & 0x01) != 0});
  session.Start(station, write, kReadJob);
  for (const std::uint8_t byte : std::span(data + 1, size - 1)) {
    if (session.Feed(byte) != s7mpi::MpiResult::Pending) session.Start(station, write, kReadJob);
    // The link broke (a bad check, a byte out of place): the request's time-out comes.
    if (byte == 0x15 && !session.Retry()) session.ResetAll();
    Check(session);
  }
  return 0;
}
