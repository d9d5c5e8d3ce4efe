#include "drivers/ab_pccc/cipnet/upload/symbol_addressing.h"

#include "drivers/ab_pccc/cipnet/upload/member_resolution.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/segments.h"

namespace nx::cipnet {
namespace {

constexpr std::uint16_t kCodeBits = 0x0FFF;
constexpr std::uint16_t kBool = 0xC1;
constexpr std::uint16_t kBoolWords = 0xD3;
constexpr std::uint32_t kBitsPerWord = 32;
constexpr std::uint32_t kWordBytes = 4;
constexpr std::size_t kMaxAddress = 1024;
constexpr std::uint32_t kArrayHeader[] = {0, 20, 24, 28};

std::uint16_t CodeOf(const LogixSymbol& symbol) { return symbol.typeWord & kCodeBits; }
unsigned DimensionCountOf(const LogixSymbol& symbol) { return (symbol.typeWord >> 13) & 0x3; }
bool IsBits(std::uint16_t code) { return code == kBool || code == kBoolWords; }

const LogixSymbolTable* TableAt(const UploadState& upload, std::size_t table) {
  if (table == 0) return &upload.controller;
  return table <= kUploadPrograms ? upload.programs[table - 1].get() : nullptr;
}

// The element segments of [i][j][k] and their offset, each subscript below its dimension.
std::optional<std::uint32_t> Elements(const LogixSymbol& symbol, const Subscripts& at,
                                      std::vector<std::uint8_t>& segments) {
  const unsigned count = DimensionCountOf(symbol);
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (symbol.dimensions[i] != 0 && at[i] >= symbol.dimensions[i]) return std::nullopt;
  }
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t index = i == 0 && CodeOf(symbol) == kBoolWords ? at[0] / kBitsPerWord : at[i];
    if (index > 0xFFFF) return std::nullopt;
    enip::AppendElementSegment(segments, static_cast<std::uint16_t>(index));
  }
  return SymbolElementOffset(symbol, at);
}

void PutLength(std::vector<std::uint8_t>& path) {
  path[0] = static_cast<std::uint8_t>(path.size());
  path[1] = static_cast<std::uint8_t>(path.size() >> 8);
}

}  // namespace

const LogixSymbol* FindSymbol(const UploadState& upload, std::uint32_t uploadVersion, const SymbolRef& ref) {
  if (ref.uploadVersion != uploadVersion) return nullptr;
  const LogixSymbolTable* table = TableAt(upload, ref.table);
  return table != nullptr && ref.index < table->symbols.size() ? &table->symbols[ref.index] : nullptr;
}

std::uint32_t SymbolDataAddress(const LogixSymbol& symbol) {
  return symbol.address == 0 ? 0 : symbol.address + kArrayHeader[DimensionCountOf(symbol)];
}

std::optional<std::uint32_t> SymbolDataSize(const LogixSymbol& symbol) {
  if (IsBits(CodeOf(symbol))) {
    return symbol.dimensions[0] >= kBitsPerWord ? symbol.dimensions[0] / kBitsPerWord * kWordBytes : kWordBytes;
  }
  if (symbol.dataType == nullptr || symbol.dataType->Size() == 0) return std::nullopt;
  std::uint64_t size = symbol.dataType->Size();
  for (unsigned i = 0; i < DimensionCountOf(symbol); ++i) size *= symbol.dimensions[i];
  if (size > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(size);
}

std::optional<std::uint32_t> SymbolElementOffset(const LogixSymbol& symbol, const Subscripts& at) {
  if (IsBits(CodeOf(symbol))) return at[0] < kBitsPerWord ? 0 : at[0] / kBitsPerWord * kWordBytes;
  if (symbol.dataType == nullptr || symbol.dataType->Size() == 0) return std::nullopt;
  const std::uint64_t size = symbol.dataType->Size();
  const auto& d = symbol.dimensions;
  std::uint64_t element = 0;
  switch (DimensionCountOf(symbol)) {
    case 1:
      element = at[0];
      break;
    case 2:
      element = std::uint64_t{d[1]} * at[0] + at[1];
      break;
    case 3:
      element = (std::uint64_t{d[1]} * at[0] + at[1]) * d[2] + at[2];
      break;
    default:
      break;
  }
  if (element * size > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(element * size);
}

bool IsAtomicSymbol(const LogixSymbol& symbol) {
  const std::uint16_t code = CodeOf(symbol);
  if ((code & 0xFF) == kBool || code == kBoolWords) return true;
  return code == 0xC2 || code == 0xC3 || code == 0xC4 || code == 0xC5 || code == 0xCA || code == 0xCB;
}

std::optional<PhysicalAddress> ResolveTagSymbol(const UploadState& upload, std::uint32_t uploadVersion,
                                                std::u16string_view address, const TagShape& shape) {
  std::u16string_view text = address.substr(0, kMaxAddress);
  std::uint16_t tableNumber = 0;
  if (!shape.programName.empty()) {
    const std::u16string wanted = kit::UpperAscii(shape.programName);
    tableNumber = 0;
    for (std::size_t i = 0; i < kUploadPrograms && upload.programs[i]; ++i) {
      if (kit::UpperAscii(upload.programs[i]->name) == wanted) {
        tableNumber = static_cast<std::uint16_t>(i + 1);
        break;
      }
    }
    const std::size_t dot = text.find(u'.');
    if (tableNumber == 0 || dot == std::u16string_view::npos) return std::nullopt;
    text = text.substr(dot + 1);
  }
  const LogixSymbolTable& table = *TableAt(upload, tableNumber);
  const AddressStep step = SplitAddressStep(text);
  const LogixSymbol* symbol = table.Find(step.name);
  if (symbol == nullptr || symbol->dataType == nullptr) return std::nullopt;

  PhysicalAddress physical;
  physical.symbol = {uploadVersion, tableNumber, static_cast<std::uint32_t>(symbol - table.symbols.data())};
  physical.dataAddress = SymbolDataAddress(*symbol);
  const std::uint16_t code = CodeOf(*symbol);
  const unsigned boolBit = (code & 0xFF) == kBool && (code & 0x1800) == 0 ? (code >> 8) & 0x7 : 0xFF;
  if (boolBit != 0xFF) physical.bitMask = 1u << boolBit;
  if (physical.dataAddress == 0) return std::nullopt;
  const std::optional<std::uint32_t> size = SymbolDataSize(*symbol);

  std::vector<std::uint8_t> path{0, 0};
  std::uint32_t element = 0;
  if (step.subscripts) {
    const std::optional<std::uint32_t> offset = Elements(*symbol, *step.subscripts, path);
    if (!offset) return std::nullopt;
    element = *offset;
  }
  if (!step.rest.empty()) {
    const AddressStep memberStep = SplitAddressStep(step.rest);
    const LogixTypeMember* member = symbol->dataType->FindMember(memberStep.name);
    if (member == nullptr) return std::nullopt;
    MemberResolution resolution;
    resolution.wordAligned = shape.wordAligned;
    resolution.elements = shape.elements;
    resolution.segments = std::move(path);
    const std::optional<std::uint32_t> within =
        ResolveMemberPath(*member, memberStep.rest, memberStep.subscripts, resolution);
    if (!within) return std::nullopt;
    physical.memberPath = std::move(resolution.segments);
    PutLength(physical.memberPath);
    physical.dataOffset = *within + element;
    physical.offsetRemainder = resolution.offsetRemainder;
    physical.cipType = resolution.cipType;
    if (resolution.bitMask) physical.bitMask = resolution.bitMask;
    if (!size || std::uint64_t{physical.dataOffset} > *size) return std::nullopt;
    return physical;
  }
  if (step.subscripts && DimensionCountOf(*symbol) != 0) {
    physical.memberPath = std::move(path);
    PutLength(physical.memberPath);
    if (shape.wordAligned && element % kWordBytes != 0) {
      physical.offsetRemainder = element % kWordBytes;
      element -= physical.offsetRemainder;
    }
  }
  if (!IsAtomicSymbol(*symbol)) return std::nullopt;  // a structure is read through a member
  physical.dataOffset = element;
  physical.cipType = static_cast<std::uint8_t>(code & 0xFF);
  const std::size_t width = IsBits(code) ? (code == kBoolWords ? kWordBytes : 1) : enip::CipTypeWidth(physical.cipType);
  if (!size || width == 0 ||
      std::uint64_t{shape.elements} * width + physical.offsetRemainder + physical.dataOffset > *size) {
    return std::nullopt;
  }
  return physical;
}

}  // namespace nx::cipnet
