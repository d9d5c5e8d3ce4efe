/*
 * Translates the assembler's verdict on each byte for the serial master; noise is reported as
 * pending, so it does not count as progress.
 */
#include "drivers/omron_toyopuc_toshiba/common/hostlink/answer_receiver.h"

namespace nx::omron {

kit::SerialReceiver::Result HostLinkAnswerReceiver::Feed(std::uint8_t byte, std::size_t) {
  switch (m_answer.Take(byte)) {
    case HostLinkAnswerAssembler::Feed::Whole:
      return Result::Frame;
    case HostLinkAnswerAssembler::Feed::Noise:
      return Result::Pending;
    case HostLinkAnswerAssembler::Feed::Pending:
      break;
  }
  return Result::Progress;
}

}  // namespace nx::omron
