#include "server/opc/groups/data_stream.h"

#include <cstring>
#include <vector>

#include "platform/bytes/byte_writer.h"
#include "platform/opc/da10_stream.h"

namespace nx::opc {
namespace {

HGLOBAL ToGlobalMemory(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_FIXED, bytes.size());
  if (memory == nullptr) return nullptr;
  void* at = GlobalLock(memory);
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

HGLOBAL BuildDataStream(const ChangeSet& changes, OPCHANDLE clientGroup, DWORD transactionId, bool withTime) {
  const auto& entries = changes.Entries();
  const std::size_t headerSize = withTime ? kItemHeaderWithTimeSize : kItemHeaderSize;
  std::size_t size = kGroupHeaderSize + entries.size() * headerSize;
  for (const ChangeEntry& entry : entries) size += ValueImageSize(entry.value);

  std::vector<std::uint8_t> bytes;
  bytes.reserve(size);
  bytes::ByteWriter out(bytes);
  WriteGroupHeader(out, OPCGROUPHEADER{static_cast<DWORD>(size), static_cast<DWORD>(entries.size()), clientGroup,
                                       transactionId, S_OK});
  std::size_t offset = kGroupHeaderSize + entries.size() * headerSize;
  for (const ChangeEntry& entry : entries) {
    const DWORD valueOffset = static_cast<DWORD>(offset);
    if (withTime) {
      WriteItemHeader(out, OPCITEMHEADER1{entry.clientHandle, valueOffset, entry.quality, 0, entry.updateTime});
    } else {
      WriteItemHeader(out, OPCITEMHEADER2{entry.clientHandle, valueOffset, entry.quality, 0});
    }
    offset += ValueImageSize(entry.value);
  }
  for (const ChangeEntry& entry : entries) WriteValue(out, entry.value, StringLength::Bytes);
  return ToGlobalMemory(bytes);
}

HGLOBAL BuildWriteStream(const std::vector<OPCITEMHEADERWRITE>& outcomes, OPCHANDLE clientGroup, DWORD transactionId) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kGroupHeaderWriteSize + outcomes.size() * kItemHeaderWriteSize);
  bytes::ByteWriter out(bytes);
  WriteGroupHeader(out, OPCGROUPHEADERWRITE{static_cast<DWORD>(outcomes.size()), clientGroup, transactionId, S_OK});
  for (const OPCITEMHEADERWRITE& outcome : outcomes) WriteItemHeader(out, outcome);
  return ToGlobalMemory(bytes);
}

}  // namespace nx::opc
