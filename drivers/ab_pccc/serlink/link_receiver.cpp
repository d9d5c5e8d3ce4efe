#include "drivers/ab_pccc/serlink/link_receiver.h"

#include <algorithm>

namespace nx::serlink {

void Df1LinkReceiver::Reset(pccc::Df1Check check, bool halfDuplex) {
  m_check = check;
  m_halfDuplex = halfDuplex;
  m_length = 0;
  m_message = {};
  m_checkOk = false;
}

void Df1LinkReceiver::Drop(std::size_t bytes) {
  const std::size_t dropped = std::min(bytes, m_length);
  std::copy(m_collected.begin() + static_cast<std::ptrdiff_t>(dropped),
            m_collected.begin() + static_cast<std::ptrdiff_t>(m_length), m_collected.begin());
  m_length -= dropped;
}

Df1LinkReceiver::Heard Df1LinkReceiver::Feed(std::uint8_t byte) {
  if (m_length == m_collected.size()) {
    // A frame that never ends within the longest a frame can be: it is dropped whole.
    m_length = 0;
  }
  m_collected[m_length++] = byte;
  while (m_length > 0) {
    // A master hears no polls: DLE ENQ from a slave is an enquiry on either line.
    const pccc::Df1Unit unit =
        pccc::ScanDf1(std::span<const std::uint8_t>(m_collected.data(), m_length), m_check, false, m_scratch);
    switch (unit.kind) {
      case pccc::Df1UnitKind::Incomplete:
        return Heard::Nothing;
      case pccc::Df1UnitKind::Noise:
      case pccc::Df1UnitKind::Poll:
        Drop(std::max<std::size_t>(unit.length, 1));
        continue;
      case pccc::Df1UnitKind::Ack:
        Drop(unit.length);
        return Heard::Ack;
      case pccc::Df1UnitKind::Nak:
        Drop(unit.length);
        return Heard::Nak;
      case pccc::Df1UnitKind::Enquiry:
        Drop(unit.length);
        return Heard::Enquiry;
      case pccc::Df1UnitKind::Eot:
        Drop(unit.length);
        return Heard::Eot;
      case pccc::Df1UnitKind::Message: {
        const std::size_t length = std::min(unit.message.size(), m_messageBytes.size());
        std::copy_n(unit.message.begin(), length, m_messageBytes.begin());
        m_message = std::span<const std::uint8_t>(m_messageBytes.data(), length);
        m_checkOk = unit.checkOk && !unit.halfDuplexMaster;
        // The rest of the line's bytes after a frame is dropped with it.
        m_length = 0;
        return Heard::Message;
      }
    }
  }
  return Heard::Nothing;
}

}  // namespace nx::serlink
