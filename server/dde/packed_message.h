// "PackedDDE v1.0", the server's own message format that carries many items per DDE
// transaction: a 10-byte header (magic, total length, message type, record count) and the
// records of that type. Clients poke add, acknowledge, read, write, activate, query and
// remove messages; the server answers with add replies, values, write results, state and
// remove replies, which the client fetches by its advise loop on the item "_PackedDDE".
//
// Messages from clients are untrusted: every record is checked against the block before it
// is used, and a message is read only as far as its records fit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "server/model/tags/value.h"

namespace nx::dde {

inline constexpr std::uint16_t kPackedMagic = 0x1F2F;
inline constexpr std::size_t kPackedHeaderSize = 10;

enum class PackedType : std::uint16_t {
  kAddItems = 1,
  kAddReply = 2,
  kValues = 3,
  kAcknowledge = 4,
  kRead = 5,
  kWrite = 6,
  kWriteResults = 7,
  kSetActive = 8,
  kQueryState = 9,
  kStateReply = 10,
  kRemoveItems = 11,
  kRemoveReply = 12,
};

// Statuses of the server's records.
enum PackedStatus : std::uint16_t {
  kPackedOk = 0,
  kPackedUnknownItem = 0x0010,    // the item ID does not resolve
  kPackedNotCreated = 0x001F,     // the item was not created or not bound
  kPackedNoValue = 0x0024,        // no valid value
  kPackedWaitingForAck = 0x0030,  // the previous value is not yet acknowledged
  kPackedWriteFailed = 0x0040,
};

// Bits of an add record's flags, a set-active record's flags and a state reply.
inline constexpr std::uint8_t kPackedAddInactive = 0x01;
inline constexpr std::uint8_t kPackedAddNotifyOnly = 0x02;
inline constexpr std::uint32_t kPackedDeactivate = 0x01;
inline constexpr std::uint32_t kPackedStateInactive = 0x01;
inline constexpr std::uint32_t kPackedStateWaitingForAck = 0x04;

struct PackedHeader {
  PackedType type{};
  std::uint16_t recordCount = 0;
};

struct PackedAddRecord {
  std::uint32_t clientHandle = 0;
  std::uint8_t flags = 0;
  std::string name;  // 8-bit text, up to its terminating null
};

struct PackedWriteRecord {
  std::uint32_t serverHandle = 0;
  bool decoded = false;  // false: the value could not be decoded, the write fails at once
  CValue value;
};

struct PackedSetActiveRecord {
  std::uint32_t serverHandle = 0;
  std::uint32_t flags = 0;
};

// A client's message. False when the block is shorter than the header or does not begin with
// the magic: such a message is not processed.
bool ReadPackedHeader(std::span<const std::uint8_t> message, PackedHeader& header);

// The records of a client's message, as many of the header's count as fit in the block.
std::vector<PackedAddRecord> ReadAddRecords(std::span<const std::uint8_t> message);
// The server handles of an acknowledge, read, query-state or remove message.
std::vector<std::uint32_t> ReadHandleRecords(std::span<const std::uint8_t> message);
std::vector<PackedWriteRecord> ReadWriteRecords(std::span<const std::uint8_t> message);
std::vector<PackedSetActiveRecord> ReadSetActiveRecords(std::span<const std::uint8_t> message);

// Builds one server message: the header, then the records, then the header again with the
// length and the count.
class PackedMessageWriter {
 public:
  explicit PackedMessageWriter(PackedType type);

  // A message holds at most 65535 records: further ones are not added (false).
  bool AddReply(std::uint32_t clientHandle, std::uint32_t serverHandle, std::uint16_t status);
  // The value as its type code, element count and data; an array is cut to the whole
  // elements whose data fits the record's 16-bit size, a text likewise; an array of texts
  // carries no data (its elements are references, not values).
  bool Value(std::uint32_t clientHandle, const CValue& value);
  bool Status(std::uint32_t clientHandle, std::uint16_t status);
  bool WriteResult(std::uint32_t clientHandle, std::uint16_t status);
  bool StateReply(std::uint32_t clientHandle, std::uint32_t state);
  bool RemoveReply(std::uint32_t clientHandle);

  std::size_t RecordCount() const { return m_recordCount; }
  // The whole message, its header completed.
  std::vector<std::uint8_t> Finish();

 private:
  // A status or write-result record: the client handle, the status and a zero word.
  bool HandleAndStatus(std::uint32_t clientHandle, std::uint16_t status);

  PackedType m_type;
  std::uint16_t m_recordCount = 0;
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace nx::dde
