// What a driver brings to the Modbus TCP channel object (modbus_tcp_channel.h): its device
// settings, tag generation and value decoding, and where it departs from the channel object's
// own ways, each of which is a hook with the common behaviour as its default: where requests
// come from, where a device's requests go and over which socket, how a request is built, and
// how a refused request ends (its messages and what the framework is told).
//
// Threads: the hooks run under the channel object's lock, except DecodeValue, which also
// decodes a block member on the thread that completes a block read, and GenerateTags, which
// runs on the generation's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "platform/win/types.h"

class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::modbus {

struct ModbusTcpFields;

// Message IDs of the driver's string table that the channel object logs by default.
namespace tcp_message {
inline constexpr UINT kNoClientTable = 1501;
inline constexpr UINT kNoSocket = 1507;
inline constexpr UINT kBindFailed = 1508;
inline constexpr UINT kLowResources = 1510;
inline constexpr UINT kException = 2500;
inline constexpr UINT kBadAddress = 2501;
inline constexpr UINT kBadLength = 2502;
}  // namespace tcp_message

// The messages of the channel object's own troubles.
struct TcpMessages {
  UINT noClientTable = tcp_message::kNoClientTable;    // the socket slots cannot be had
  UINT noSocket = tcp_message::kNoSocket;              // (device name)
  UINT bindFailed = tcp_message::kBindFailed;          // (adapter name)
  UINT generationFailed = tcp_message::kLowResources;  // the failure text of a generation without memory
};

// Where a request goes: the socket slot of the channel object that carries it (one per device,
// or one for all), the device and unit at the other end, and how the socket reaches it. The
// device's own time-outs apply.
struct TcpTarget {
  int slot = 0;
  std::uint32_t address = 0;  // IPv4, host byte order
  std::uint16_t port = 502;
  std::uint8_t unit = 0;
  bool udp = false;
  std::uint32_t interRequestDelayMs = 0;
};

// How a refused read is logged: the range read [first to last] as the user numbers it and the
// device's name, in the order the message takes them.
enum class RefusalText : std::uint8_t {
  RangeDevice,              // (first, last, device)
  DeviceRangeCode,          // (device, first, last, exception code)
  DeviceRangeFunctionCode,  // (device, first, last, function, code)
};

// What the framework is told of a refused read.
enum class RefusalEnd : std::uint8_t {
  Failed,                     // a read that failed; the device answered
  NotResponding,              // a read that failed, the device counted as not responding
  IllegalAddress,             // the tag is deactivated
  IllegalAddressDeviceError,  // the tag is deactivated and the device shows an error
};

struct ReadRefusal {
  UINT message = 0;
  RefusalText text = RefusalText::RangeDevice;
  bool once = false;  // logged again only after a good reply
  RefusalEnd end = RefusalEnd::Failed;
};

// How a refused write ends: with `message` (the tag's address, the device's name and the
// exception code) unless 0, and the device counted as not responding or not.
struct WriteRefusal {
  UINT message = 0;
  bool notResponding = true;
};

class ModbusTcpDialect {
 public:
  // The TCP port of the device, from its settings; Modbus's own port by default.
  virtual std::uint16_t PeerPort(CDevice*) const { return 502; }
  // Whether the device's settings ask for tag generation; the ask is cleared.
  virtual bool TakeGenerationRequest(CDevice* device) const = 0;
  // Generates the tags of the container's device into it; false when the generation failed.
  virtual bool GenerateTags(CTagDatabaseContainer& container) const = 0;
  // What the container keeps when GenerateTags throws (out of memory): nothing by default, or
  // the tags added until then.
  virtual kit::FailedWork FailedGeneration() const { return kit::FailedWork::kDropTags; }
  // A tag's value from its data: `data` starts at the tag's register, or at the byte holding
  // its coil as bit `coilBit`. False when the type is not one the driver decodes.
  virtual bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const = 0;
  // The start address a read puts on the wire.
  virtual std::uint16_t ReadStart(const ModbusTcpFields&, std::uint16_t start) const { return start; }
  // Tags are generated on the timer thread between requests, rather than on a thread of
  // their own while requests wait.
  virtual bool GeneratesOnTick() const { return false; }
  // A device that refuses the connection fails each request at once, without retries.
  virtual bool FailsRefusedConnects() const { return false; }
  // A text of the driver's string table.
  virtual std::u16string Text(UINT id) const = 0;
  virtual TcpMessages Messages() const { return {}; }

  // The next request the channel object serves, taken from the framework; null when none is
  // left for now. A driver serves the requests that are its own here and passes over them.
  virtual CScanTag* NextRequest(CChannelContext* context) const;
  // Where the record's request goes: by default the device's IPv4 ID, its peer port and the
  // record's unit, on the device's own socket. Nothing when the device cannot be reached now;
  // the hook logs why, and the request fails without counting the device as not responding.
  virtual std::optional<TcpTarget> TargetOf(CScanTag& record) const;
  // The read of the record (a block, an array, or a tag on its own): by default the read of
  // its span from ReadStart, with the record's parameter words prepared. Nothing when no read
  // fits the record: the request fails.
  virtual std::optional<Request> BuildRead(CScanTag& record) const;
  // The write of the record's write value; `currentRegister` is what a register written
  // through as a whole holds now. Nothing when the value cannot be put on the wire.
  virtual std::optional<Request> BuildWrite(CScanTag& record, std::uint16_t currentRegister) const;
  // A read (or the read before a bit write) that the reply refused with `verdict`.
  virtual ReadRefusal RefusalOf(const CScanTag& record, const Verdict& verdict,
                                std::span<const std::uint8_t> pdu) const;
  virtual WriteRefusal WriteRefusalOf(const CScanTag& record, const Verdict& verdict) const;
  // The number a refused read's message shows for the address `start` on the wire: by default
  // the area's digit before it (100000 a digit), one higher where the fields count from 1.
  virtual int ShownAddress(const ModbusTcpFields& fields, std::uint16_t start) const;
  // A write the device took, before the framework is told.
  virtual void Written(CScanTag&) const {}

 protected:
  ~ModbusTcpDialect() = default;
};

}  // namespace nx::modbus
