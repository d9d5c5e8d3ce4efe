// What the channel engines of the DirectLOGIC serial drivers share: the port and the kit's
// serial master, which runs the request cycle (the send, the time-out counted in ticks,
// attempts, each attempt starting with the enquiry, the master's only frame), the tag import
// between requests, the request in hand with its attempts, and the ends of a request: its value
// from the block's last read, the reply's data stored, the written value kept, or the failure.
// A driver's engine adds its protocol's steps (its receive path and the frames after the
// enquiry); its Listen and ListenAgain make it wait for the enquiry's answer.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/adkoyo/common/device_tag_import.h"
#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "platform/win/types.h"

class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::adkoyo {

class StationChannel : protected kit::SerialClient, protected kit::SerialReceiver {
 public:
  StationChannel(const StationChannel&) = delete;
  StationChannel& operator=(const StationChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  // The record's value from its data, as the driver codes it.
  virtual void DecodeTagValue(CScanTag* record) = 0;
  // The device's tags are imported from its element documentation file on a thread of their
  // own, between requests; no request goes until they are handed to the server.
  void AutoGenerateTagDatabase(CDevice* device) { m_import.Record(device); }

 protected:
  // What the transaction does: a read, the read of a word before its bit is written, a write.
  enum class Kind : std::uint8_t { Read, ReadWord, Write };

  // `blockBufferBytes`: what the data of a block record holds.
  StationChannel(CChannelContext* context, std::size_t blockBufferBytes);
  ~StationChannel() override = default;

  // The next request, with its attempts (one while its device is in error); null while an
  // import holds the requests or none waits.
  CScanTag* TakeRecord();
  // A tag read with its block: its value from the block's last read.
  Taken ServeFromBlock(CScanTag* record);
  // The request's transaction, of `kind`, starts with `enquiry` (kept by the caller).
  Taken Begin(Kind kind, std::span<const std::uint8_t> enquiry);
  // The write half of a bit write after its word's read, with attempts of its own.
  void BeginWriteAfterRead(std::span<const std::uint8_t> enquiry);
  // A read's reply data from the first byte asked for: a tag read on its own takes its value,
  // a block or array its bytes (BCD arrays converted).
  void CompleteRead(std::span<const std::uint8_t> data);
  // The write went: a scalar keeps the `written` bytes as its data.
  void CompleteWrite(std::span<const std::uint8_t> written);
  // The request has failed: a write with message 2012, a read with the device's error.
  void Fail();
  void End();

  void OnTimedOut(kit::SerialMaster&) override { Fail(); }
  // Every frame is answered.
  void OnSentWithoutReply(kit::SerialMaster&) override { End(); }

  CChannelContext* const m_context;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;
  CScanTag* m_record = nullptr;
  Kind m_kind = Kind::Read;
  int m_attempts = 1;

 private:
  const std::size_t m_blockBufferBytes;
  DeviceTagImport m_import;
};

}  // namespace nx::adkoyo
