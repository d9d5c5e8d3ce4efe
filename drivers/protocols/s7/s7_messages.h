// S7 communication messages of a client, each in its ISO data packet: the setup of the
// association, the Read Var and Write Var jobs with their 12-byte item addresses, the check of
// an acknowledgement against the job it answers, and the items of a reply taken apart with
// every step bounded by the bytes received.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/s7/iso_transport.h"

namespace nx::protocols::s7 {

inline constexpr std::uint8_t kProtocolId = 0x32;
inline constexpr std::uint8_t kJob = 0x01;
inline constexpr std::uint8_t kAckData = 0x03;
inline constexpr std::uint8_t kFunctionSetup = 0xF0;
inline constexpr std::uint8_t kFunctionRead = 0x04;
inline constexpr std::uint8_t kFunctionWrite = 0x05;
inline constexpr std::uint16_t kPduSize = 240;
inline constexpr std::size_t kMaxItems = 20;
inline constexpr std::uint8_t kItemSuccess = 0xFF;

// Transport sizes of item addresses and of data items.
inline constexpr std::uint8_t kAddressBit = 0x01;
inline constexpr std::uint8_t kAddressByte = 0x02;
inline constexpr std::uint8_t kAddressWord = 0x04;
inline constexpr std::uint8_t kDataBit = 0x03;
inline constexpr std::uint8_t kDataBytes = 0x04;   // the length counts bits
inline constexpr std::uint8_t kDataOctets = 0x09;  // the length counts bytes

// The address of one item: an area, a data block and a start (a bit address, or the element
// number of counters and timers), with the transport size and count of what is asked.
struct ItemAddress {
  std::uint8_t transportSize = kAddressByte;
  std::uint16_t count = 0;
  std::uint16_t dataBlock = 0;
  std::uint8_t area = 0;
  std::uint32_t address = 0;  // 24 bits
};

struct WriteItem {
  ItemAddress address;
  std::uint8_t dataTransportSize = kDataBytes;
  std::uint16_t lengthField = 0;  // bits, bytes or 1 for a bit, as the data transport size says
  std::vector<std::uint8_t> value;
};

// The setup of the association: one parallel job each way, a PDU of 240 bytes.
Frame SetupCommunication(std::uint16_t pduReference);
Frame ReadVarJob(std::uint16_t pduReference, std::span<const ItemAddress> items);
Frame WriteVarJob(std::uint16_t pduReference, std::span<const WriteItem> items);
// The same jobs as bare S7 messages, for links that carry them in frames of their own.
Frame ReadVarMessage(std::uint16_t pduReference, std::span<const ItemAddress> items);
Frame WriteVarMessage(std::uint16_t pduReference, std::span<const WriteItem> items);

enum class ReplyVerdict : std::uint8_t {
  Good,
  Ignore,          // not the last data unit, or the answer to an earlier job: read on
  Refused,         // an error TPDU: `transportCause`
  ProtocolError,   // the acknowledgement's error class and code: `errorClass`, `errorCode`
  Malformed,       // no acknowledgement of this job
  LaterReference,  // the answer to a job not sent yet
};

struct JobReply {
  ReplyVerdict verdict = ReplyVerdict::Malformed;
  std::uint8_t transportCause = 0;
  std::uint8_t errorClass = 0;
  std::uint8_t errorCode = 0;
  std::span<const std::uint8_t> parameters;  // the whole parameter part, its function first
  std::span<const std::uint8_t> data;
};

// Checks a whole packet as the acknowledgement of the job with `pduReference` and `function`
// and its parameter part's length: a read or write must answer `itemCount` items, a setup 8
// bytes of parameters and no data.
JobReply CheckJobReply(std::span<const std::uint8_t> packet, std::uint16_t sourceReference, std::uint16_t pduReference,
                       std::uint8_t function, std::size_t itemCount);

// What became of one item of a reply.
enum class ItemOutcome : std::uint8_t {
  Good,
  AccessError,  // the PLC's return code, `returnCode`
  FrameError,   // the reply ends before the item, or its length does not add up
};
struct ItemResult {
  ItemOutcome outcome = ItemOutcome::FrameError;
  std::uint8_t returnCode = 0;
  std::span<const std::uint8_t> value;
};

// The `count` items of a Read Var reply's data part. A failed item carries no data, so the
// items after it are still read; an item that claims more bytes than came fails, with all
// after it, as a frame error.
std::vector<ItemResult> ReadItems(std::span<const std::uint8_t> data, std::size_t count);
// The `count` return codes of a Write Var reply's data part.
std::vector<ItemResult> WriteResults(std::span<const std::uint8_t> data, std::size_t count);

}  // namespace nx::protocols::s7
