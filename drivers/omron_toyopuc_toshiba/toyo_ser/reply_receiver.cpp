/*
 * Feeds received bytes to the response reader that Listen arms with Await's values, and reports a
 * single Frame per Listen, for a rejected response as well as a good one.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/reply_receiver.h"

namespace nx::toyopuc::serial {

void ReplyReceiver::Listen() {
  m_reader.Expect(m_station, m_dataLength);
  m_ended = false;
}

kit::SerialReceiver::Result ReplyReceiver::Feed(std::uint8_t byte, std::size_t) {
  if (m_ended) return Result::Pending;
  if (m_reader.Take(static_cast<char>(byte)) == ascii::ResponseReader::Status::More) return Result::Progress;
  m_ended = true;
  return Result::Frame;
}

}  // namespace nx::toyopuc::serial
