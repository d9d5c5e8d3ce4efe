/*
 * Each request goes from Serve through Send to the line, and the frames the receiver cuts come
 * back to OnFrame. A read that needs no device access is answered from its block and sends
 * nothing. The transfer prepared in Serve stays in m_transfer until End, because OnFrame checks
 * replies against it and may reuse it for a second request.
 */
#include "tests/example_driver/serial/engine.h"

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::example {
namespace {

constexpr kit::SerialMasterRules kRules{};
// The count byte closes the reply's head and the sum follows the data, so a count of 4 behind a
// five-byte head makes a frame of 5 + 4 + 1 = 10 bytes.
constexpr kit::LengthField kReplyLength{.headerLength = kReplyHead,
                                        .offset = kReplyHead - 1,
                                        .width = 1,
                                        .adjust = 1,  // the sum
                                        .minFrame = kReplyHead + 1,
                                        .maxFrame = kMaxFrame};

}  // namespace

// m_framer has to stay declared before m_receiver, whose constructor takes it.
CRegisterSerialChannel::CRegisterSerialChannel(kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), m_receiver, kRules), m_framer(kReplyLength), m_receiver(m_framer, kMaxFrame) {}

kit::SerialClient::Taken CRegisterSerialChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  auto transfer = TransferOf(record);
  if (!transfer) {
    kit::FailRequest(&record);
    return Taken::ServedLocally;
  }
  m_transfer = std::move(*transfer);
  m_transfer.request.station = static_cast<std::uint8_t>(record.device->GetIntId());
  Hold(record);
  return Send();
}

kit::SerialClient::Taken CRegisterSerialChannel::Send() {
  // A new number for each request tells a late reply from the awaited one; it wraps from 255 to 0.
  m_transfer.request.sequence = ++m_sequence;
  return Begin(EncodeRequest(m_transfer.request));
}

kit::SerialClient::Verdict CRegisterSerialChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  const RegisterReply reply = CheckReply(m_transfer.request, m_receiver.Frame());
  switch (reply.cause) {
    case ReplyCause::Ok:
      if (!TakeReply(*Record(), m_transfer, reply.data)) {
        // The write of the register read first: the same transaction's next frame.
        m_transfer.request.sequence = ++m_sequence;
        Master().SetFrame(EncodeRequest(m_transfer.request));
        return Verdict::Done;
      }
      End();
      return Verdict::Done;
    case ReplyCause::Refused:
      Refused(*Record());
      End();
      return Verdict::Done;
    case ReplyCause::WrongStation:
    case ReplyCause::WrongSequence:
      return Verdict::Foreign;
    default:
      // A damaged or ill-fitting reply ends the attempt now instead of waiting out the timeout.
      return Verdict::TimeOutNow;
  }
}

}  // namespace nx::example
