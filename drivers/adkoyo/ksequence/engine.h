// The K-Sequence driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (the send, the time-out counted in ticks, attempts). Every attempt
// starts with the enquiry, the master's frame; once the station has answered it ('K', its
// station byte, ACK) the request frame goes from the receive path, then the station's ACK and
// reply, the driver's ACK, the station's EOT and the driver's closing EOT. A bit of a V word is
// written as its whole word: from the block data while it is valid, else from a read of the
// word first. A byte out of place makes the rest of the attempt's bytes of no use: the attempt
// ends with its time-out. A tag generation runs between requests.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/adkoyo/common/device_tag_import.h"
#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/protocols/koyo/ksequence_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::ksequence {

class CKoyoSeqChannel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CKoyoSeqChannel(CChannelContext* context, CChannel* channel);
  CKoyoSeqChannel(const CKoyoSeqChannel&) = delete;
  CKoyoSeqChannel& operator=(const CKoyoSeqChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);
  // The device's tags are imported from its element documentation file on a thread of their
  // own, between requests; no request goes until they are handed to the server.
  void AutoGenerateTagDatabase(CDevice* device) { m_import.Record(device); }

 private:
  // What the station's next bytes answer; Spoilt: the attempt's bytes are of no use.
  enum class Stage : std::uint8_t { Enquiry, Request, Reply, Eot, Spoilt };
  // What the transaction does.
  enum class Kind : std::uint8_t { Read, ReadWord, Write };

  // The serial master's hooks.
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override { ListenForEnquiry(); }
  void ListenAgain() override { ListenForEnquiry(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  void ListenForEnquiry();
  Result Spoil();
  Taken ServeFromBlock(CScanTag* record);
  Taken StartRead(CScanTag* record, Kind kind);
  Taken StartWrite(CScanTag* record);
  bool SetWriteFrame(std::span<const std::uint8_t> word);
  Taken Start(CScanTag* record, Kind kind);
  Verdict OnEot();
  Verdict CompleteRead();
  Verdict WriteAfterRead();
  bool ReadReplyFits() const;
  void Fail();
  void End();

  CChannelContext* const m_context;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
  Kind m_kind = Kind::Read;
  Stage m_stage = Stage::Enquiry;
  std::size_t m_enquiryBytes = 0;
  int m_attempts = 1;
  std::array<std::uint8_t, 3> m_enquiry{};
  std::vector<std::uint8_t> m_request;
  std::uint8_t m_replyCode = 0;
  std::uint16_t m_readAddress = 0;
  std::size_t m_readBytes = 0;
  std::vector<std::uint8_t> m_written;
  koyo::KSequenceReplyAssembler m_assembler;

  adkoyo::DeviceTagImport m_import;
};

}  // namespace nx::ksequence
