// The serial driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (send, time-out counted in ticks, attempts, manual RTS). The object
// takes the requests, builds their PCCC messages with the protocol library and frames them for
// the channel's DF1 link, answers the link (ACK, NAK) from the receive path, checks the
// replies and completes the tags and writes. On the half-duplex links the master polls the
// slave for its reply once the slave has taken the message (`half_duplex.cpp`).
//
// Threads: those of kit::SerialChannel. Nothing is allocated on the link's paths: the frame,
// the received bytes and the message live in the object.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/ab_pccc/serlink/failure_messages.h"
#include "drivers/ab_pccc/serlink/link_receiver.h"
#include "drivers/ab_pccc/serlink/rtc_writes.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/pccc/df1_frames.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/protocols/pccc/tag_messages.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::serlink {

class CDf1Channel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CDf1Channel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // The request cycle.
  std::optional<pccc::PcccValue> BlockValueOf(CScanTag* record);
  bool ServeFromBlock(CScanTag* record);
  bool ServeKeptString(CScanTag* record);
  void LoadRequestSettings(CScanTag* record);
  void BeginTransaction();
  bool StartRequest(CScanTag* record);
  bool BuildRequest(CScanTag* record);
  pccc::MessageHeader NextHeader() const;
  bool StartWrite(CScanTag* record, const pccc::MessageHeader& header);
  bool StartRead(CScanTag* record, const pccc::MessageHeader& header);
  bool SendRead(const pccc::PcccAddress& address, const pccc::ReadSpan& span, const pccc::MessageHeader& header);
  bool SendMessage(std::span<const std::uint8_t> message);
  bool RadioModem() const { return ProtocolOf(m_settings) == Df1Protocol::RadioModem; }
  bool HalfDuplex() const;

  // The half-duplex turns: the message until the slave takes it, then the polls for its reply.
  Result FeedHalfDuplex() const;
  Verdict OnHalfDuplexUnit();
  Verdict OnEndOfTransmission();
  void PollForReply();
  void StartPolls();
  void Poll(std::uint32_t delayMs);
  void FailUnanswered();

  // The MicroLogix clock's block writes (`rtc_requests.cpp`).
  bool IsRtcBlockMember(const CScanTag& record) const;
  std::optional<pccc::PcccValue> RtcValueOf(const CScanTag& record, std::span<const std::uint8_t> data) const;
  bool StartRtcWrite(CScanTag* record, const pccc::MessageHeader& header);
  bool ContinueRtcWrite(CScanTag* record, const pccc::MessageHeader& header);
  void ContinueAfterRead(std::span<const std::uint8_t> data);
  void CompleteRtcWrite();

  // Replies.
  Verdict OnMessage();
  Verdict OnOtherTransaction();
  void CompleteRead(std::span<const std::uint8_t> data);
  void CompleteWrite();
  void Fail(Df1Failure failure, std::uint8_t status = 0, std::uint8_t extendedStatus = 0);
  // The write fails with the framework's own message (2012).
  void FailWriteByFramework();

  // The request's settings, read afresh for each request.
  Df1ChannelSettings m_settings{};
  pccc::Df1Check m_check = pccc::Df1Check::Crc;
  std::uint8_t m_device = 0;
  std::uint8_t m_lineStation = 0;     // half duplex: the STN of the messages and polls
  bool m_functionFileWrites = false;  // the MicroLogix clock written as one block

  // The request (Record()).
  bool m_isWrite = false;
  bool m_readBeforeWrite = false;  // the clock's read that comes before its first write
  pccc::TnsCounter m_tns;
  std::uint16_t m_requestTns = 0;
  std::optional<std::size_t> m_readBytes;
  // A function-file read: its items, and the bytes their words make.
  std::size_t m_functionItems = 0;
  std::size_t m_functionBytes = 0;
  std::array<std::uint8_t, 256> m_unpacked{};
  pccc::PcccDialect m_dialect{};
  Df1LinkReceiver::Heard m_heard = Df1LinkReceiver::Heard::Nothing;
  std::array<std::uint8_t, pccc::kMaxDf1Message> m_message{};  // a request's message before its framing
  std::array<std::uint8_t, pccc::kMaxDf1Frame> m_frame{};

  // Half duplex.
  bool m_polling = false;  // the message is taken (or never was): polls go for the reply
  bool m_ackReceived = false;
  bool m_checkErrorSeen = false;
  kit::RequestAttempts m_polls;  // of the message taken, each answered with EOT
  std::array<std::uint8_t, 8> m_poll{};
  Df1LinkReceiver m_receiver;
  RtcWrites m_rtc;
};

}  // namespace nx::serlink
