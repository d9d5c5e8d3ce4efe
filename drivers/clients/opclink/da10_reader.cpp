/*
 * Turns the two OPC DA 1.0 callback streams into records that own their data. Each reader takes
 * the group header first, limits the item count to what the bytes can hold, and then reads item by
 * item. An entry that cannot be read stays in the list with present false, so a consumer must test
 * that flag.
 */
#include "drivers/clients/opclink/da10_reader.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"
#include "platform/opc/da10_stream.h"

namespace nx::opclink {

Da10Data::~Da10Data() {
  for (Da10Item& item : items) VariantClear(&item.value);
}

Da10Data& Da10Data::operator=(Da10Data&& other) noexcept {
  if (this != &other) {
    for (Da10Item& item : items) VariantClear(&item.value);
    clientGroup = other.clientGroup;
    transactionId = other.transactionId;
    // The variants change owner with the vector, without being copied, so this record's own values
    // have to be cleared before this point.
    items = std::move(other.items);
    other.items.clear();
  }
  return *this;
}

std::optional<Da10Data> ReadDataStream(std::span<const std::uint8_t> bytes) {
  bytes::ByteReader in(bytes);
  OPCGROUPHEADER header{};
  if (!opc::ReadGroupHeader(in, header)) return std::nullopt;
  Da10Data data;
  data.clientGroup = header.hClientGroup;
  data.transactionId = header.dwTransactionID;
  // Only as many items as there are item headers in the bytes: the count is the server's word.
  const std::size_t room = (bytes.size() - opc::kGroupHeaderSize) / opc::kItemHeaderWithTimeSize;
  // With room for 3 item headers and a claimed count of 1000, 3 items are read.
  const std::size_t count = std::min<std::size_t>(header.dwItemCount, room);
  data.items.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    Da10Item& item = data.items[i];
    bytes::ByteReader at(bytes.subspan(opc::kGroupHeaderSize + opc::kItemHeaderWithTimeSize * i));
    OPCITEMHEADER1 itemHeader{};
    // Value offsets count from the start of the whole stream, not from the item's header. One bad
    // item is skipped and the next still read, as each header's position is computed from its
    // index.
    if (!opc::ReadItemHeader(at, itemHeader) || itemHeader.dwValueOffset >= bytes.size()) continue;
    bytes::ByteReader valueAt(bytes.subspan(itemHeader.dwValueOffset));
    VariantInit(&item.value);
    const opc::ValueRead read = opc::ReadValue(valueAt, item.value, opc::StringLength::Characters);
    if (read == opc::ValueRead::Short || read == opc::ValueRead::OutOfMemory) {
      VariantClear(&item.value);
      continue;
    }
    item.present = true;
    item.clientHandle = itemHeader.hClient;
    item.timestamp = itemHeader.ftTimeStampItem;
    item.quality = itemHeader.wQuality;
    if (read == opc::ValueRead::Unsupported) {
      // A type whose data the stream does not carry: the item reads Bad.
      VariantClear(&item.value);
      item.quality = OPC_QUALITY_BAD;
    }
  }
  return data;
}

std::optional<Da10Write> ReadWriteStream(std::span<const std::uint8_t> bytes) {
  bytes::ByteReader in(bytes);
  OPCGROUPHEADERWRITE header{};
  if (!opc::ReadGroupHeader(in, header)) return std::nullopt;
  Da10Write write;
  write.clientGroup = header.hClientGroup;
  write.transactionId = header.dwTransactionID;
  const std::size_t room = (bytes.size() - opc::kGroupHeaderWriteSize) / opc::kItemHeaderWriteSize;
  const std::size_t count = std::min<std::size_t>(header.dwItemCount, room);
  write.items.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    OPCITEMHEADERWRITE itemHeader{};
    // These headers are read one after another, so a failed read ends the loop and the remaining
    // entries stay absent.
    if (!opc::ReadItemHeader(in, itemHeader)) break;
    write.items[i] = {true, itemHeader.hClient, itemHeader.dwError};
  }
  return write;
}

}  // namespace nx::opclink
