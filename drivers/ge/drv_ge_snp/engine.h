// The SNP driver's object for one channel: the client of the kit's serial master, which runs
// the steps of each request on the ticks and received bytes. A request to a controller the
// channel is not attached to begins with a line break of 10 character times and the attach,
// whose response gives the controller's turnaround delay; the models that want it get a
// privilege change (level 1 before reads, 2 before writes) in a mailbox of its own; then the
// request mailbox, a text buffer after it for a write of an array or a string, the reply
// mailbox and a text buffer after it for a reply of more than 6 data bytes. The controller
// acknowledges each mailbox and text buffer with ACK; the channel acknowledges each of its
// frames it takes with ACK 0x00 after the turnaround delay. A time-out or a refused attach
// starts the request over with a break and an attach while attempts last; the attachment
// holds between requests to the same controller.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/ge/common/serial/tag_generation.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/ge/snp_frames.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ge {

class CSnpChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CSnpChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_generation.Request(device); }

 private:
  // The exchange in progress; each waits for the bytes the controller owes.
  enum class Step : std::uint8_t {
    Attach,        // the attach response (24)
    Privilege,     // ACK, then the privilege reply mailbox (40)
    PrivilegeAck,  // ACK 0x00; no reply
    Request,       // ACK, then the reply mailbox (40), unless a text buffer goes first
    Text,          // ACK, then the reply mailbox
    ReplyAck,      // ACK 0x00; the announced text buffer, or no reply
    TextAck,       // ACK 0x00; no reply
  };

  // The serial master's hooks.
  // A tag generation holds the requests back until it is done.
  bool StartOwnWork() override { return m_generation.Holds(); }
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(kit::SerialMaster& master) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override { m_received.clear(); }
  void ListenAgain() override { m_received.clear(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  bool BuildRequest(CScanTag* record);
  void SetStep(Step step, std::span<const std::uint8_t> frame, std::size_t expected, std::uint32_t delayMs = 0,
               bool noReply = false);
  void SetAttach();
  void SetPrivilege();
  void SetRequest(std::uint32_t delayMs);
  void SetAck(Step step, std::size_t textBytes);
  Verdict OnAttachResponse();
  Verdict OnPrivilegeReply();
  Verdict OnReplyMailbox();
  Verdict OnTextBuffer();
  Verdict Awaiting(std::size_t bytes);
  void CompleteWithData(std::span<const std::uint8_t> data);
  void Fail();
  // The request is over (whether reported or not), and the serial channel's transaction ends.
  void EndRequest();
  void Detach();

  bool m_completed = false;  // the request has been reported (a text buffer may still follow)
  Step m_step = Step::Attach;
  std::size_t m_expected = 0;
  bool m_ackSeen = false;  // of a mailbox or text buffer whose reply mailbox follows
  std::vector<std::uint8_t> m_received;

  // The request's frames.
  protocols::ge::SnpMemoryRequest m_request;
  std::vector<std::uint8_t> m_shortData;  // a write's data in the mailbox
  protocols::ge::SnpMailbox m_mailbox{};
  std::vector<std::uint8_t> m_text;  // a write's text buffer; empty for none
  std::uint8_t m_sequence = 0;

  // The attachment, kept between requests.
  bool m_attached = false;
  std::u16string m_attachedId;
  std::uint8_t m_level = 0;
  std::uint8_t m_wantedLevel = 0;
  std::uint32_t m_turnaroundMs = 0;

  GeSerialTagGeneration m_generation;
};

}  // namespace nx::ge
