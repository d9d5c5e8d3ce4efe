// The DirectNet driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (the send, the time-out counted in ticks, attempts). Every attempt of
// a transfer starts with the enquiry, the master's frame; the station's acknowledgements move
// it on, and the header, the write data and the closing ACK and EOT go from the receive path at
// once as link bytes. A bit write whose word is not held valid by its block reads the word
// first and merges the bit into what that read returns. A tag import runs between requests.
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
#include "drivers/protocols/koyo/directnet_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::directnet {

class CDirectNetChannel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CDirectNetChannel(CChannelContext* context, CChannel* channel);
  CDirectNetChannel(const CDirectNetChannel&) = delete;
  CDirectNetChannel& operator=(const CDirectNetChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);
  // The device's tags are imported from its element documentation file on a thread of their
  // own, between requests; no request goes until they are handed to the server.
  void AutoGenerateTagDatabase(CDevice* device) { m_import.Record(device); }

 private:
  // What the station's next byte answers.
  enum class Stage : std::uint8_t { Enquiry, Header, Data, Eot, WriteData };
  // What the transaction does.
  enum class Kind : std::uint8_t { Read, ReadWord, Write };

  // The serial master's hooks.
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override { m_stage = Stage::Enquiry; }
  void ListenAgain() override { m_stage = Stage::Enquiry; }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken ServeFromBlock(CScanTag* record);
  Taken StartWrite(CScanTag* record);
  bool SetWriteData(std::span<const std::uint8_t> word);
  Taken Start(CScanTag* record, Kind kind, std::uint16_t address, std::size_t byteCount);
  Verdict OnHeaderAcknowledged();
  Verdict OnData();
  void Complete();
  void CompleteRead();
  void Fail();
  void End();

  CChannelContext* const m_context;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
  Kind m_kind = Kind::Read;
  Stage m_stage = Stage::Enquiry;
  int m_attempts = 1;
  std::array<std::uint8_t, 3> m_enquiry{};
  koyo::DirectNetTransfer m_transfer;
  std::vector<std::uint8_t> m_writeData;
  koyo::DirectNetDataAssembler m_assembler;
  std::uint8_t m_lastByte = 0;
  bool m_badTerminator = false;

  adkoyo::DeviceTagImport m_import;
};

}  // namespace nx::directnet
