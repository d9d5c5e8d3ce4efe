// The byte level of the link to a serial MPI adapter. The PC starts each frame with STX and
// sends it once the adapter answered DLE; the adapter acknowledges it with DLE, or with DLE STX
// when it offers a frame of its own at once. The adapter's STX is answered with DLE and starts
// the reception of its frame (DLEs doubled, DLE ETX, the XOR block check); a frame whose check
// matches is acknowledged with DLE (through the Ethernet encapsulation: DLE STX), one with a
// wrong check is not, and the link then expects nothing until it is started again. A frame
// longer than the receive buffer is dropped unacknowledged and the link waits for the next STX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drivers/protocols/s5/link_3964.h"

namespace nx::s7mpi {

class MpiLink {
 public:
  // The bytes a frame may take on the wire.
  static constexpr std::size_t kReceiveBuffer = 1024;

  enum class State : std::uint8_t {
    Broken = 0,      // no exchange expected (after an error)
    Idle = 1,        // after an exchange: an STX of the adapter is taken
    AwaitStx = 3,    // the adapter's STX is due
    StxSent = 5,     // the PC's STX went: the adapter's DLE is due
    Receiving = 8,   // inside a frame of the adapter
    FrameSent = 11,  // the PC's frame went: DLE or DLE STX is due
    Dropping,        // a frame too long for the buffer: its rest is dropped
  };
  enum class Event : std::uint8_t {
    None,           // nothing whole yet
    StxAnswered,    // the adapter answered the PC's STX: the frame goes next
    Acknowledged,   // the adapter took the PC's frame
    FrameReceived,  // a frame of the adapter, checked and acknowledged: `Frame`
    Broken,         // a byte out of place or a bad check: the link is in `State::Broken`
  };

  // What bytes going out are: the PC's turn (its STX or its frame), after which the adapter
  // answers; or the PC's answer to the adapter (the DLE to its STX, the acknowledgement of its
  // frame), after which the adapter goes on.
  enum class Sent : std::uint8_t { Turn, Answer };
  using Output = std::function<void(std::span<const std::uint8_t>, Sent)>;

  explicit MpiLink(Output output) : m_output(std::move(output)) {}

  // Through the Ethernet encapsulation a received frame is acknowledged with DLE STX.
  void SetEncapsulated(bool encapsulated) { m_encapsulated = encapsulated; }

  void SendStx();
  // The frame as it goes on the wire (DLEs doubled, DLE ETX and the BCC).
  void SendFrame(std::span<const std::uint8_t> framed);
  // The link expects nothing (after an error or a reset).
  void Break() { m_state = State::Broken; }

  Event Feed(std::uint8_t byte);

  State state() const { return m_state; }
  // The last frame received, its DLEs single, without the trailer.
  const std::vector<std::uint8_t>& Frame() const { return m_frame; }

 private:
  Event Receive(std::uint8_t byte);
  Event Fail();

  Output m_output;
  bool m_encapsulated = false;
  State m_state = State::Broken;
  protocols::s5::TelegramReceiver m_receiver{protocols::s5::BlockCheck::Bcc, kReceiveBuffer};
  std::size_t m_received = 0;  // bytes of the frame on the wire so far
  std::vector<std::uint8_t> m_frame;
};

}  // namespace nx::s7mpi
