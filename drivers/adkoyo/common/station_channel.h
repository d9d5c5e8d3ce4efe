// What the channel objects of the DirectLOGIC serial drivers share, on the kit's serial channel
// (the serial master runs the request cycle: the send, the time-out counted in ticks, attempts,
// each attempt starting with the enquiry, the master's only frame): the tag import between
// requests, a request's attempts (one while its device is in error), and the ends of a request:
// its value from the block's last read, the reply's data stored, the written value kept, or the
// failure. A driver's channel adds its protocol's steps (its receive path and the frames after
// the enquiry); its Listen and ListenAgain make it wait for the enquiry's answer.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/adkoyo/common/device_tag_import.h"
#include "drivers/kit/channel/serial_channel.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::adkoyo {

class StationChannel : public kit::SerialChannel, protected kit::SerialReceiver {
 public:
  // The device's tags are imported from its element documentation file on a thread of their
  // own, between requests; no request goes until they are handed to the server.
  void AutoGenerateTagDatabase(CDevice* device) { m_import.Record(device); }

 protected:
  // What the transaction does: a read, the read of a word before its bit is written, a write.
  enum class Kind : std::uint8_t { Read, ReadWord, Write };

  // `blockBufferBytes`: what the data of a block record holds.
  StationChannel(kit::ChannelSlot slot, std::size_t blockBufferBytes);

  // A request for the station, held (Record()) until it ends: a write, or a read of its own.
  virtual Taken StartWrite(CScanTag& record) = 0;
  virtual Taken StartRead(CScanTag& record) = 0;

  // The request's transaction, of `kind`, starts with `enquiry` (kept by the caller).
  Taken BeginTransfer(Kind kind, std::span<const std::uint8_t> enquiry);
  // The write half of a bit write after its word's read, with attempts of its own.
  void BeginWriteAfterRead(std::span<const std::uint8_t> enquiry);
  // A read's reply data from the first byte asked for: a tag read on its own takes its value,
  // a block or array its bytes (BCD arrays converted).
  void CompleteRead(std::span<const std::uint8_t> data);
  // The write went: a scalar keeps the `written` bytes as its data.
  void CompleteWrite(std::span<const std::uint8_t> written);
  // The request has failed: a write with message 2012, a read with the device's error.
  void Fail();

  Kind m_kind = Kind::Read;

 private:
  Taken Serve(CScanTag& record) final;
  bool StartOwnWork() override;
  kit::RequestAttempts AttemptsOf(CDevice& device) const override {
    return kit::RequestAttempts::OneWhileInError(device);
  }

  const std::size_t m_blockBufferBytes;
  DeviceTagImport m_import;
};

}  // namespace nx::adkoyo
