// Frames of an MPI adapter as they come off the wire after its STX: the bytes go through the
// link's reception (DLE doubling, DLE ETX, the block check; at most 1024 bytes kept) and each
// frame that ends is read for what it says, as is the input itself. A frame read as a
// connection's names the references its bytes hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/s5/link_3964.h"
#include "drivers/protocols/s7/mpi_frames.h"

using namespace nx::protocols;

namespace {

void Check(std::span<const std::uint8_t> frame) {
  const s7::MpiFrameMeaning meaning = s7::ReadMpiFrame(frame);
  if (meaning.indication == s7::MpiIndication::ConnectConfirm || meaning.indication == s7::MpiIndication::Disconnect) {
    if (frame.size() < 4 || meaning.local != frame[2] || meaning.remote != frame[3]) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  Check(input);
  s5::TelegramReceiver receiver(s5::BlockCheck::Bcc, 1024);
  for (const std::uint8_t byte : input) {
    switch (receiver.Feed(byte)) {
      case s5::TelegramReceiver::Progress::More:
        break;
      case s5::TelegramReceiver::Progress::Ended:
        if (receiver.payload().size() > 1024) __builtin_trap();
        Check(receiver.payload());
        receiver.Restart();
        break;
      case s5::TelegramReceiver::Progress::Bad:
        receiver.Restart();
        break;
    }
  }
  return 0;
}
