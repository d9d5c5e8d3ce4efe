// The Toyopuc serial driver's receive path for the kit's serial master: each byte goes to the
// protocol library's ResponseReader, set for the station and data length of the frame just
// sent. A response is whole once it is good, or as soon as it is rejected (the rest of a
// rejected response is passed over until the reader listens again).
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/serial_master.h"
#include "drivers/protocols/toyopuc/ascii_frames.h"

namespace nx::toyopuc::serial {

class ReplyReceiver final : public kit::SerialReceiver {
 public:
  // The response the next frame sent is to get.
  void Await(int station, std::size_t dataLength) {
    m_station = station;
    m_dataLength = dataLength;
  }

  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  const ascii::ResponseReader& Reader() const { return m_reader; }

 private:
  ascii::ResponseReader m_reader;
  int m_station = 0;
  std::size_t m_dataLength = 0;
  bool m_ended = false;
};

}  // namespace nx::toyopuc::serial
