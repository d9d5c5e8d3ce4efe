#include "drivers/modbus/common/mbplus/tag_requests.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/modbus/common/mbplus/adapter_image.h"
#include "drivers/modbus/common/mbplus/address_checks.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::mbplus {
namespace {

constexpr std::size_t kGlobalDataBytes = kMbxGlobalDataBytes;

// The write value in the node's words (host order); 0 bytes when it does not go into them.
std::size_t EncodeWords(CScanTag& record, const nx::kit::WordOrder& order, std::span<std::uint8_t> words) {
  const auto type = nx::kit::ElementType(record);
  if (!record.flags.isArray) {
    const std::size_t bytes = nx::kit::RegisterValueBytes(type);
    if (bytes == 0 || bytes > words.size() ||
        !nx::kit::EncodeRegisterValue(type, record.writeValue, order, words.first(bytes))) {
      return 0;
    }
    return bytes;
  }
  const auto* elements = static_cast<const BYTE*>(record.writeValue.GetDataPtr());
  const std::size_t count = ArrayElements(record);
  const std::size_t bytes = count * nx::kit::RegisterValueBytes(type);
  if (elements == nullptr || bytes == 0 || bytes > words.size() ||
      !nx::kit::EncodeRegisterArray(type, {elements, record.writeValue.GetDataSize()}, count, order,
                                    words.first(bytes))) {
    return 0;
  }
  return bytes;
}

}  // namespace

bool IsString(const CScanTag& record) {
  return nx::kit::ElementType(record) == DATATYPE_STRING && !record.flags.isArray;
}

std::size_t ArrayElements(const CScanTag& record) {
  return std::size_t{std::max<WORD>(record.arrayRows, 1)} * std::max<WORD>(record.arrayColumns, 1);
}

CString DeviceName(CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

const WCHAR* AddressOf(const CScanTag& record) {
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  return address != nullptr ? address : u"";
}

void CompleteWrite(CScanTag& record, bool success) {
  FwCompleteWrite(&record, success, !success, kOwnWriteHandles, true);
}

std::vector<std::uint8_t> WriteTextRegisters(CScanTag& record, bool lowByteFirst) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) narrow.push_back(static_cast<char>(text[i]));
  return nx::protocols::TextToRegisters(narrow, static_cast<std::size_t>(record.dataSize), lowByteFirst);
}

bool DecodeArrayInto(CScanTag& record, std::span<const std::uint8_t> wire, const nx::kit::WordOrder& order) {
  auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
  const std::size_t count = ArrayElements(record);
  const auto type = nx::kit::ElementType(record);
  const std::size_t size = count * std::max<std::size_t>(GetDataTypeSize(type), 2);
  return elements != nullptr &&
         nx::kit::DecodeArray(type, wire, type == DATATYPE_BOOLEAN ? nx::kit::WordOrder{} : order, count,
                              {elements, size});
}

void ServeBlockMember(CScanTag& record, const DecodeData& decode) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&record));
  if (record.flags.lastReadGood && data != nullptr && record.dataSize > 0 &&
      decode({data, static_cast<std::size_t>(record.dataSize)}, record.value)) {
    FwTagUpdate(&record, true, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
}

namespace {

bool IsBitTable(nx::modbus::Table table) {
  return table == nx::modbus::Table::Coils || table == nx::modbus::Table::DiscreteInputs;
}

// The place's bytes, or none where `whole` and the place runs past its table's end; the
// caller holds the image's lock.
std::optional<std::vector<std::uint8_t>> PlaceBytes(MbpAdapterImage& image, const ImagePlace& place, bool whole) {
  std::vector<std::uint8_t> wire;
  if (IsBitTable(place.table)) {
    const auto& table = place.table == nx::modbus::Table::Coils ? image.Coils() : image.Inputs();
    if (whole && place.start + place.bytes > table.size()) return std::nullopt;
    for (std::size_t i = 0; i < place.bytes && place.start + i < table.size(); ++i)
      wire.push_back(table[place.start + i]);
    return wire;
  }
  const auto& table =
      place.table == nx::modbus::Table::InputRegisters ? image.InputRegisters() : image.HoldingRegisters();
  const std::size_t registers = (place.bytes + 1) / 2;
  if (whole && place.start + registers > table.size()) return std::nullopt;
  for (std::size_t i = 0; i < registers && place.start + i < table.size(); ++i) {
    wire.push_back(static_cast<std::uint8_t>(table[place.start + i] >> 8));
    wire.push_back(static_cast<std::uint8_t>(table[place.start + i]));
  }
  return wire;
}

void StorePlaceBytes(MbpAdapterImage& image, const ImagePlace& place, std::span<const std::uint8_t> wire) {
  if (IsBitTable(place.table)) {
    auto& table = place.table == nx::modbus::Table::Coils ? image.Coils() : image.Inputs();
    for (std::size_t i = 0; i < wire.size() && place.start + i < table.size(); ++i) table[place.start + i] = wire[i];
    return;
  }
  auto& table = place.table == nx::modbus::Table::InputRegisters ? image.InputRegisters() : image.HoldingRegisters();
  for (std::size_t i = 0; 2 * i + 1 < wire.size() && place.start + i < table.size(); ++i) {
    table[place.start + i] = static_cast<std::uint16_t>(wire[2 * i] << 8 | wire[2 * i + 1]);
  }
}

}  // namespace

std::optional<nx::modbus::Table> ImageTableOf(std::uint16_t code) {
  switch (code) {
    case area::kCoils:
      return nx::modbus::Table::Coils;
    case area::kInputs:
      return nx::modbus::Table::DiscreteInputs;
    case area::kInputRegisters:
      return nx::modbus::Table::InputRegisters;
    case area::kHoldingRegisters:
      return nx::modbus::Table::HoldingRegisters;
    default:
      return std::nullopt;
  }
}

ImagePlace SlaveImagePlace(const CScanTag& record, nx::modbus::Table table, std::uint32_t start) {
  return {.table = table, .start = start, .bytes = static_cast<std::size_t>(std::max(record.dataSize, 2))};
}

bool ReadSlaveImage(MbpAdapterImage& image, const ImagePlace& place, bool whole, const ImageRead& read) {
  std::lock_guard lock(image.Lock());
  const std::optional<std::vector<std::uint8_t>> wire = PlaceBytes(image, place, whole);
  return wire.has_value() && read(*wire);
}

bool WriteSlaveImage(MbpAdapterImage& image, const ImagePlace& place, bool whole, const ImageWrite& write) {
  std::lock_guard lock(image.Lock());
  std::optional<std::vector<std::uint8_t>> wire = PlaceBytes(image, place, whole);
  if (!wire || !write(*wire)) return false;
  StorePlaceBytes(image, place, *wire);
  return true;
}

ReadRange ReadRangeOf(const CScanTag& record, std::uint16_t start, bool bits, std::uint32_t ownBytes) {
  const std::uint32_t base = record.blockKey1 & 0xFFFF;
  if (record.flags.isArray || IsString(record)) return {start, ownBytes / 2};
  const auto offset = static_cast<std::uint32_t>(record.offset);
  const auto bytes = static_cast<std::uint32_t>(record.dataSize);
  if (bits) return {base + offset * 8, bytes * 8};
  return {base + offset / 2, bytes / 2};
}

bool DispatchRequests(CMbpChannel& channel, MbpTransaction& tx, const ServeRequest& serve, const NextRequest& next) {
  constexpr int kMaxRequests = 512;
  for (int taken = 1; taken <= kMaxRequests; ++taken) {
    CScanTag* record = FwGetNextRequest(channel.Context(), 0);
    if (record == nullptr) return false;
    tx.record = record;
    tx.device = record->device;
    const int served = serve(*record);
    if (served == 0) return tx.device != nullptr;
    if (served < 0) return false;
    if (next && !next(*record, taken)) return false;
  }
  return false;
}

void EndRefusedRead(CScanTag& record, bool illegal) {
  if (illegal) {
    FwIllegalAddress(&record);
  } else {
    FwReadFailed(&record, true, false);
  }
}

void ServeSlaveRequest(CMbpLayer& layer, CMbpChannel& channel, CScanTag& record, bool write,
                       const ImageAccess& access) {
  CMbpSlavePath* path = layer.GetSlavePath(channel.GetAdapterNumber());
  const bool done = path != nullptr && access(path->Image());
  if (write) {
    CompleteWrite(record, done);
  } else if (done) {
    FwReadSucceeded(&record, true);
  } else {
    FwReadFailed(&record, true, false);
  }
}

void CompleteRead(CScanTag& record, std::span<const std::uint8_t> data, const DecodeInto& decodeInto) {
  if (IsString(record) || record.flags.isArray) {
    if (!decodeInto(data)) {
      FwReadFailed(&record, true, false);
    } else if (IsString(record)) {
      FwTagUpdate(&record, true, nullptr, nullptr);
    } else {
      FwReadSucceeded(&record, true);
    }
    return;
  }
  auto* target = static_cast<BYTE*>(FwGetTagData(&record));
  if (target == nullptr) {
    FwReadFailed(&record, true, false);
    return;
  }
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), static_cast<std::size_t>(record.dataSize)), target);
  FwReadSucceeded(&record, true);
}

void CompleteGoodRead(CScanTag& record, std::uint8_t& statusBits, std::span<const std::uint8_t> data,
                      const DecodeInto& decodeInto) {
  statusBits &= static_cast<std::uint8_t>(~status::kBadAddressLogged);
  CompleteRead(record, data, decodeInto);
}

void DecodeTagValue(int slot, CScanTag* record, const DecodeData& decode) {
  if (record == nullptr || slot < 0 || slot >= CMbpLayer::kSlots) return;
  const auto* data = static_cast<const BYTE*>(FwGetTagData(record));
  if (data == nullptr || record->dataSize <= 0) return;
  decode({data, static_cast<std::size_t>(record->dataSize)}, record->value);
}

bool AnalyzeTagAddress(CScanTag& record, const AnalyzeText& analyze) {
  int dataType = record.dataType;
  int access = record.access;
  const WCHAR* text = record.tag->GetAddress();
  if (!analyze(text != nullptr ? text : u"", dataType, access)) {
    const CString device = DeviceName(record);
    FwLogMessage(nx::framework_strings::kAddressNotValid, text, static_cast<const WCHAR*>(device));
    return false;
  }
  record.dataType = static_cast<DATATYPE>(dataType);
  return true;
}

void ReleaseTag(CMbpLayer& layer, CScanTag* record, std::uint16_t globalDataArea) {
  if (record == nullptr || record->flags.blockRecord || record->tag == nullptr) return;
  if (record->addressType == globalDataArea) layer.GlobalDataTagReleased();
}

bool CMbpGlobalDataRequests::Disabled() {
  if (m_layer.Kind() != AdapterKind::Netlib) return false;
  if (!m_disabledLogged.exchange(true)) FwLogMessage(m_layer.Profile().globalDataDisabled);
  return true;
}

int CMbpGlobalDataRequests::Serve(CMbpChannel& channel, CScanTag& record, const GlobalDataTag& tag) {
  const bool write = record.flags.writeRequest;
  std::uint8_t& statusBits = *tag.statusBits;
  if (Disabled()) {
    if (write) {
      CompleteWrite(record, false);
      return -1;
    }
    if (m_layer.Profile().disabledGlobalDataIllegal) {
      FwIllegalAddress(&record);
    } else {
      FwReadFailed(&record, true, true);
    }
    return 1;
  }
  CMbpGlobalData* cache = m_layer.GetGlobalData(channel.GetAdapterNumber());
  const auto routing = record.device != nullptr ? RoutingOf(record.device->GetStringId()) : std::nullopt;
  const int node = routing ? (*routing)[0] : 0;
  if (write) {
    std::array<std::uint8_t, kGlobalDataBytes> words{};
    const std::size_t bytes = EncodeWords(record, tag.order, words);
    const bool written = bytes > 0 && cache != nullptr && cache->IsValid(node) &&
                         cache->Write(node, tag.word, std::span<const BYTE>(words.data(), bytes));
    if (written && tag.writeOnly) record.value = record.writeValue;
    FwCompleteWrite(&record, written, !written, kOwnWriteHandles, false);
    return -1;
  }
  const CString device = DeviceName(record);
  if (cache == nullptr || !cache->IsValid(node)) {
    if ((statusBits & status::kNoGlobalDataLogged) == 0) {
      FwLogMessage(messages::kNoGlobalData, static_cast<const WCHAR*>(device));
    }
    statusBits |= status::kNoGlobalDataLogged;
    FwReadFailed(&record, true, true);
    return 1;
  }
  // A count word, then the node's 32 words.
  std::array<std::uint8_t, 2 + kGlobalDataBytes> data{};
  const int length = cache->Read(node, &data[2], kGlobalDataBytes);
  if (length < 1) {
    if ((statusBits & status::kGlobalDataErrorLogged) == 0) {
      FwLogMessage(messages::kGlobalDataReadError, static_cast<const WCHAR*>(device));
    }
    statusBits |= status::kGlobalDataErrorLogged;
    FwReadFailed(&record, true, false);
    return 1;
  }
  statusBits &= static_cast<std::uint8_t>(~(status::kNoGlobalDataLogged | status::kGlobalDataErrorLogged));
  // The cache gives the node's length in bytes; tag reads count words.
  const auto words = static_cast<std::uint16_t>(std::min<int>(length, kGlobalDataBytes) / 2);
  data[0] = static_cast<std::uint8_t>(words);
  data[1] = static_cast<std::uint8_t>(words >> 8);
  if (record.flags.isArray) {
    const auto type = nx::kit::ElementType(record);
    const std::size_t count = ArrayElements(record);
    const std::size_t need = count * nx::kit::RegisterValueBytes(type) / 2;
    auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
    if (need == 0 || words < tag.word + need || elements == nullptr ||
        !nx::kit::DecodeArray(type, std::span(data).subspan(2 + 2 * std::size_t{tag.word}), tag.order, count,
                              {elements, count * GetDataTypeSize(type)})) {
      FwTagInvalidate(&record, nullptr, nullptr);
      return 1;
    }
    FwReadSucceeded(&record, true);
    return 1;
  }
  auto* target = static_cast<BYTE*>(FwGetTagData(&record));
  if (target == nullptr) {
    FwReadFailed(&record, true, true);
    return 1;
  }
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), static_cast<std::size_t>(std::max(record.dataSize, 0))),
              target);
  FwReadSucceeded(&record, true);
  return 1;
}

}  // namespace nx::mbplus
