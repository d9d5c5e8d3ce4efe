#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::sim::ads {
namespace {

using namespace nx::ads;
using bytes::ByteReader;

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  return upper;
}

void PutU32(Bytes& frame, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) frame[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const Bytes& frame, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(frame[at + i]) << (8 * i);
  return value;
}

// The bytes of `size` at `offset` of area `group`, or null (with the device's error) when
// they lie outside it.
template <class Areas>
auto AreaAt(Areas& areas, std::uint32_t group, std::uint32_t offset, std::size_t size, std::uint32_t& error)
    -> decltype(areas.begin()->second.data()) {
  const auto area = areas.find(group);
  if (area == areas.end()) {
    error = kErrorInvalidGroup;
    return nullptr;
  }
  auto& bytes = area->second;
  if (offset > bytes.size() || size > bytes.size() - offset) {
    error = kErrorInvalidOffset;
    return nullptr;
  }
  return bytes.data() + offset;
}

// A name as a request writes it: its text up to its zero, if it has one.
std::string NameIn(std::span<const std::uint8_t> bytes) {
  const std::string name(bytes.begin(), bytes.end());
  return name.substr(0, name.find('\0'));
}

bool IsSum(std::uint32_t group) {
  return group == kGroupSumRead || group == kGroupSumWrite || group == kGroupSumReadWrite;
}

SymbolEntry EntryOf(const Symbol& symbol) {
  return {symbol.group, symbol.offset, symbol.size, symbol.dataType,
          symbol.flags, symbol.name,   symbol.type, symbol.comment};
}

}  // namespace

void AdsTarget::AddArea(std::uint32_t group, std::size_t size) {
  std::lock_guard lock(m_mutex);
  m_areas[group].assign(size, 0);
}

void AdsTarget::AddSymbol(const Symbol& symbol) {
  std::lock_guard lock(m_mutex);
  m_byName[Upper(symbol.name)] = m_symbols.size();
  m_symbols.push_back(symbol);
}

void AdsTarget::AddDataType(const DataTypeEntry& dataType) {
  std::lock_guard lock(m_mutex);
  m_dataTypes[dataType.name] = dataType;
}

Bytes AdsTarget::SymbolBlock() const {
  std::lock_guard lock(m_mutex);
  return SymbolBlockLocked();
}

Bytes AdsTarget::DataTypeBlock() const {
  std::lock_guard lock(m_mutex);
  return DataTypeBlockLocked();
}

Bytes AdsTarget::SymbolBlockLocked() const {
  Bytes block;
  for (const Symbol& symbol : m_symbols) {
    const AmsBytes entry = SymbolEntryBytes(EntryOf(symbol));
    block.insert(block.end(), entry.begin(), entry.end());
  }
  return block;
}

Bytes AdsTarget::DataTypeBlockLocked() const {
  Bytes block;
  for (const auto& [name, dataType] : m_dataTypes) {
    const AmsBytes entry = DataTypeEntryBytes(dataType);
    block.insert(block.end(), entry.begin(), entry.end());
  }
  return block;
}

void AdsTarget::Set(std::uint32_t group, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  std::uint32_t error = 0;
  if (std::uint8_t* at = AreaAt(m_areas, group, offset, bytes.size(), error))
    std::memcpy(at, bytes.data(), bytes.size());
}

Bytes AdsTarget::Get(std::uint32_t group, std::uint32_t offset, std::size_t size) const {
  std::lock_guard lock(m_mutex);
  std::uint32_t error = 0;
  const std::uint8_t* at = AreaAt(m_areas, group, offset, size, error);
  return at != nullptr ? Bytes(at, at + size) : Bytes();
}

std::size_t AdsTarget::OpenHandles() const {
  std::lock_guard lock(m_mutex);
  return m_handles.size();
}

bool AdsTarget::RemoveSymbol(std::string_view name) {
  std::lock_guard lock(m_mutex);
  const auto found = m_byName.find(Upper(name));
  if (found == m_byName.end()) return false;
  const std::size_t index = found->second;
  m_byName.erase(found);
  m_symbols.erase(m_symbols.begin() + static_cast<std::ptrdiff_t>(index));
  for (auto& [upper, symbol] : m_byName) {
    if (symbol > index) --symbol;
  }
  std::erase_if(m_handles, [&](const auto& handle) { return handle.second == index; });
  for (auto& [handle, symbol] : m_handles) {
    if (symbol > index) --symbol;
  }
  return true;
}

void AdsTarget::Refuse(std::uint32_t group, std::uint32_t error) {
  std::lock_guard lock(m_mutex);
  m_refusals[group] = error;
}

std::size_t AdsTarget::Requests(std::uint32_t group) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_requests.find(group);
  return found != m_requests.end() ? found->second : 0;
}

std::size_t AdsTarget::SubRequests(std::uint32_t group) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_subRequests.find(group);
  return found != m_subRequests.end() ? found->second : 0;
}

std::vector<AdsTarget::Access> AdsTarget::Reads(std::uint32_t group) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_reads.find(group);
  return found != m_reads.end() ? found->second : std::vector<Access>{};
}

std::vector<AdsTarget::Access> AdsTarget::Writes(std::uint32_t group) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_writes.find(group);
  return found != m_writes.end() ? found->second : std::vector<Access>{};
}

void AdsTarget::ClearCounts() {
  std::lock_guard lock(m_mutex);
  m_requests.clear();
  m_subRequests.clear();
  m_reads.clear();
  m_writes.clear();
}

std::size_t AdsTarget::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < kAmsTcpHeaderBytes) return 0;
  const std::optional<std::uint32_t> length = AmsTcpPacketLength(input);
  // A head that starts no frame: what came is dropped unanswered.
  if (!length) return input.size();
  const std::size_t whole = kAmsTcpHeaderBytes + *length;
  return input.size() >= whole ? whole : 0;
}

Frames AdsTarget::Answer(std::span<const std::uint8_t> request) {
  const std::optional<AmsPacket> packet = ParseAmsFrame(request);
  if (!packet || packet->header.target != m_address) return {};
  const AdsRequestCheck check = ParseAdsRequest(*packet);
  if (check.cause == RequestCause::NotRequest) return {};
  const AdsRequest& asked = check.request;
  const bool read = packet->header.command != kCommandWrite;
  Reply reply{kErrorServiceNotSupported, {}, false};
  if (check.cause == RequestCause::WrongLength) reply = {kErrorInvalidSize, {}, read};
  if (check.cause == RequestCause::Ok) {
    std::lock_guard lock(m_mutex);
    ++m_requests[asked.group];
    if (packet->header.command == kCommandRead) m_reads[asked.group].push_back({asked.offset, asked.readLength});
    if (packet->header.command == kCommandWrite) {
      m_writes[asked.group].push_back({asked.offset, static_cast<std::uint32_t>(asked.data.size())});
    }
    reply = Serve(packet->header.command, asked.group, asked.offset, asked.readLength, asked.data);
  }
  AmsHeader header = packet->header;
  header.target = packet->header.source;
  header.source = m_address;
  header.stateFlags = kStateResponse;
  header.errorCode = 0;
  const AmsBytes data = reply.hasData ? ReadReplyData(reply.result, reply.data) : ResultReplyData(reply.result);
  return {AmsFrame(header, data)};
}

AdsTarget::Reply AdsTarget::Serve(std::uint16_t command, std::uint32_t group, std::uint32_t offset,
                                  std::uint32_t length, std::span<const std::uint8_t> data) {
  if (const auto refused = m_refusals.find(group); refused != m_refusals.end() && refused->second != 0) {
    return {refused->second, {}, command != kCommandWrite};
  }
  if (command == kCommandRead) return Read(group, offset, length);
  if (command == kCommandWrite) return Write(group, offset, data);
  return ReadWrite(group, offset, length, data);
}

AdsTarget::Reply AdsTarget::Read(std::uint32_t group, std::uint32_t offset, std::uint32_t length) {
  Reply reply{0, {}, true};
  if (group == kGroupSymbolUploadInfo2 || group == kGroupSymbolUpload || group == kGroupDataTypeUpload) {
    const Bytes symbols = SymbolBlockLocked();
    const Bytes dataTypes = DataTypeBlockLocked();
    if (group == kGroupSymbolUploadInfo2) {
      reply.data = UploadInfoBytes({.symbolCount = static_cast<std::uint32_t>(m_symbols.size()),
                                    .symbolLength = static_cast<std::uint32_t>(symbols.size()),
                                    .dataTypeCount = static_cast<std::uint32_t>(m_dataTypes.size()),
                                    .dataTypeLength = static_cast<std::uint32_t>(dataTypes.size())});
    } else {
      reply.data = group == kGroupSymbolUpload ? symbols : dataTypes;
    }
    reply.data.resize(std::min<std::size_t>(reply.data.size(), length));
    return reply;
  }
  if (group == kGroupSymbolValueByHandle) {
    const Symbol* symbol = SymbolOfHandle(offset);
    if (symbol == nullptr) return {kErrorInvalidHandle, {}, true};
    group = symbol->group;
    offset = symbol->offset;
    if (length > symbol->size) return {kErrorInvalidSize, {}, true};
  }
  const std::uint8_t* at = AreaAt(m_areas, group, offset, length, reply.result);
  if (at != nullptr) reply.data.assign(at, at + length);
  return reply;
}

AdsTarget::Reply AdsTarget::Write(std::uint32_t group, std::uint32_t offset, std::span<const std::uint8_t> data) {
  Reply reply;
  if (group == kGroupReleaseSymbolHandle) {
    ByteReader in(data);
    std::uint32_t handle = 0;
    if (!in.u32le(handle) || m_handles.erase(handle) == 0) reply.result = kErrorInvalidHandle;
    return reply;
  }
  if (group == kGroupSymbolValueByHandle) {
    const Symbol* symbol = SymbolOfHandle(offset);
    if (symbol == nullptr) return {kErrorInvalidHandle, {}, false};
    if (data.size() > symbol->size) return {kErrorInvalidSize, {}, false};
    group = symbol->group;
    offset = symbol->offset;
  }
  if (std::uint8_t* at = AreaAt(m_areas, group, offset, data.size(), reply.result))
    std::memcpy(at, data.data(), data.size());
  return reply;
}

AdsTarget::Reply AdsTarget::ReadWrite(std::uint32_t group, std::uint32_t offset, std::uint32_t length,
                                      std::span<const std::uint8_t> data) {
  if (IsSum(group)) return Sum(group, offset, length, data);
  if (offset != 0) return {kErrorServiceNotSupported, {}, true};
  if (group == kGroupSymbolHandleByName) return HandleByName(length, data);
  if (group == kGroupSymbolInfoByNameEx) return InfoByName(length, data);
  if (group == kGroupDataTypeInfoByNameEx) return DataTypeByName(length, data);
  return {kErrorServiceNotSupported, {}, true};
}

AdsTarget::Reply AdsTarget::Sum(std::uint32_t group, std::uint32_t count, std::uint32_t length,
                                std::span<const std::uint8_t> written) {
  const std::optional<SumRequest> request = ParseSumRequest(group, count, written);
  // A reply longer than the read asks, or than an AMS packet may be, is refused: before it is
  // made where its length is known, after it for a read-write, whose sub-requests return what
  // they have (clients ask for up to 64 KiB of a handle).
  const std::uint32_t most = std::min(length, kMaxAmsPacketBytes);
  if (!request || (group != kGroupSumReadWrite && SumReplyLength(group, request->subs) > most)) {
    return {kErrorInvalidSize, {}, true};
  }
  std::vector<SumResult> results;
  for (std::size_t i = 0; i < request->subs.size(); ++i) {
    const SumSubRequest& sub = request->subs[i];
    ++m_subRequests[sub.group];
    // A sum inside a sum is not served.
    Reply one{kErrorServiceNotSupported, {}, false};
    if (IsSum(sub.group)) {
      results.push_back({one.result, one.data});
      continue;
    }
    const std::uint16_t command = group == kGroupSumRead    ? kCommandRead
                                  : group == kGroupSumWrite ? kCommandWrite
                                                            : kCommandReadWrite;
    const std::span<const std::uint8_t> data =
        i < request->data.size() ? request->data[i] : std::span<const std::uint8_t>();
    one = Serve(command, sub.group, sub.offset, sub.readLength, data);
    results.push_back({one.result, one.data});
  }
  Bytes reply = SumReplyData(group, request->subs, results);
  if (reply.size() > most) return {kErrorInvalidSize, {}, true};
  return {0, std::move(reply), true};
}

AdsTarget::Reply AdsTarget::HandleByName(std::uint32_t length, std::span<const std::uint8_t> data) {
  if (length < 4) return {kErrorInvalidSize, {}, true};
  const Symbol* found = SymbolNamed(data);
  if (found == nullptr) return {kErrorSymbolNotFound, {}, true};
  const std::uint32_t handle = m_nextHandle++;
  m_handles[handle] = static_cast<std::size_t>(found - m_symbols.data());
  // A read longer than the handle also gets the symbol's size, a type decoration word, and its
  // type name (length, text, zero), as far as the read asks.
  Reply reply{0, {}, true};
  bytes::ByteWriter out(reply.data);
  out.u32le(handle);
  out.u32le(found->size);
  out.u32le(0);
  out.u16le(static_cast<std::uint16_t>(found->type.size()));
  out.bytes(found->type.c_str(), found->type.size() + 1);
  reply.data.resize(std::min<std::size_t>(reply.data.size(), length));
  return reply;
}

AdsTarget::Reply AdsTarget::InfoByName(std::uint32_t length, std::span<const std::uint8_t> data) {
  const Symbol* found = SymbolNamed(data);
  if (found == nullptr) return {kErrorSymbolNotFound, {}, true};
  Reply reply{0, SymbolEntryBytes(EntryOf(*found)), true};
  reply.data.resize(std::min<std::size_t>(reply.data.size(), length));
  return reply;
}

AdsTarget::Reply AdsTarget::DataTypeByName(std::uint32_t length, std::span<const std::uint8_t> data) {
  const std::string name = Upper(NameIn(data));
  const auto found = std::ranges::find_if(m_dataTypes, [&](const auto& entry) { return Upper(entry.first) == name; });
  if (found == m_dataTypes.end()) return {kErrorSymbolNotFound, {}, true};
  Reply reply{0, DataTypeEntryBytes(found->second), true};
  reply.data.resize(std::min<std::size_t>(reply.data.size(), length));
  return reply;
}

const Symbol* AdsTarget::SymbolNamed(std::span<const std::uint8_t> bytes) const {
  const auto found = m_byName.find(Upper(NameIn(bytes)));
  return found != m_byName.end() ? &m_symbols[found->second] : nullptr;
}

const Symbol* AdsTarget::SymbolOfHandle(std::uint32_t handle) const {
  const auto found = m_handles.find(handle);
  return found != m_handles.end() ? &m_symbols[found->second] : nullptr;
}

bool AdsTarget::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < kAmsFrameHead) return false;
  PutU32(frame, kInvokeIdAt, GetU32(frame, kInvokeIdAt) + static_cast<std::uint32_t>(delta));
  return true;
}

bool AdsTarget::ToOtherStation(Bytes& frame) const {
  // The source Net ID's last byte names another target.
  constexpr std::size_t kSourceNetIdEnd = kAmsTcpHeaderBytes + 8 + 5;
  if (frame.size() < kAmsFrameHead) return false;
  frame[kSourceNetIdEnd] ^= 0x80;
  return true;
}

}  // namespace nx::sim::ads
