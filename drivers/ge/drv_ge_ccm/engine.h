// The CCM driver's object for one channel: the client of the kit's serial master. Each request
// is an enquiry ('N', the target ID + 0x20, ENQ) answered with ACK, a header block answered
// with ACK, then a write's data block answered with ACK, or the controller's data block of a
// read, which the channel acknowledges and ends with EOT after the controller's EOT. A NAK or a
// time-out starts the request over with an enquiry while attempts last; an EOT aborts it. A bit
// of a register whose tag holds no value yet is written after a read of its register.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/ge/drv_ge_ccm/requests.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/ge/ccm_frames.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::ge::ccm {

class CCcmChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CCcmChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  enum class Step : std::uint8_t { Enquiry, Header, WriteData, ReadData, ReadEnd };
  enum class Outcome : std::uint8_t { InvalidRequest, FramingError };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(kit::SerialMaster&) override { SetEnquiry(); }
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster&) override {}
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  bool PrepareWrite(std::uint16_t registerWord);
  void SetEnquiry();
  Verdict OnLinkByte(std::uint8_t byte);
  Verdict OnReadEnd();
  void Report(Outcome outcome);
  void Abort(Outcome outcome);
  // The request is over: its data receiver goes, and the serial channel's transaction ends.
  void EndRequest();

  std::uint8_t m_target = 0;
  bool m_readFirst = false;  // a register bit's read before its write
  Step m_step = Step::Enquiry;
  std::vector<std::uint8_t> m_before;  // the enquiry's answer before its ACK
  std::uint8_t m_linkByte = 0;
  std::array<std::uint8_t, protocols::ge::kCcmHeaderBytes> m_header{};
  std::vector<std::uint8_t> m_dataBlock;
  std::optional<CcmWrite> m_write;
  std::optional<protocols::ge::CcmDataReceiver> m_data;
};

}  // namespace nx::ge::ccm
