// The Toshiba serial driver's receive path for the kit's serial master: each byte goes to the
// protocol library's AnswerReader, set for the station and dialect of the frame just sent. The
// time-out starts again as each part of the answer ends (the reader's EndedPart); a whole answer
// is a frame; once the reader rejects an answer (a character out of place, another
// station, a wrong checksum) every byte is passed over until the request times out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/serial_master.h"
#include "drivers/protocols/toshiba/answer.h"

namespace nx::toshiba::serial {

class AnswerReceiver final : public kit::SerialReceiver {
 public:
  // The answer the next frame sent is to get.
  void Await(const Dialect& dialect, int station) {
    m_dialect = &dialect;
    m_station = station;
  }

  void Listen() override { m_reader.Expect(*m_dialect, m_station); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  const AnswerReader& Reader() const { return m_reader; }

 private:
  AnswerReader m_reader;
  const Dialect* m_dialect = &kTSeries;
  int m_station = 0;
};

}  // namespace nx::toshiba::serial
