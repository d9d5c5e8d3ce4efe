/*
 * Passes each byte to the AnswerReader and turns its status into the serial master's result.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_ser/answer_receiver.h"

namespace nx::toshiba::serial {

kit::SerialReceiver::Result AnswerReceiver::Feed(std::uint8_t byte, std::size_t) {
  // After a whole answer too, further bytes are dropped until Listen sets the reader again.
  if (m_reader.Current() != AnswerReader::Status::More) return Result::Pending;
  switch (m_reader.Take(static_cast<char>(byte))) {
    case AnswerReader::Status::More:
      return m_reader.EndedPart() ? Result::Progress : Result::Pending;
    case AnswerReader::Status::Whole:
      return Result::Frame;
    case AnswerReader::Status::Rejected:
      break;
  }
  return Result::Pending;
}

}  // namespace nx::toshiba::serial
