#include "drivers/ab_pccc/cipnet/upload/upload_records.h"

#include <algorithm>
#include <string_view>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/segments.h"
#include "platform/bytes/byte_reader.h"
#include "platform/text/ansi.h"

namespace nx::cipnet {
namespace {

constexpr std::size_t kSymbolRecordHead = 22;
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::uint16_t kCodeBits = 0x0FFF;
constexpr std::uint32_t kBoolWordBits = 32;
constexpr std::size_t kMemberRecord = 8;
constexpr std::size_t kTemplateAttributes = 16;
constexpr std::uint32_t kDefinitionHead = 20;  // bytes of a definition's size that are not read
constexpr std::uint32_t kWordBytes = 4;
constexpr unsigned kDimensionCountShift = 13;
constexpr std::uint8_t kNoBit = 0xFF;
constexpr std::string_view kProgramScope = "Program:";
constexpr std::string_view kSkippedScopes[] = {"Task:", "Map:", "Routine:", "Cxn:", "UDI:"};

std::u16string Wide(std::string_view bytes) { return text::AnsiToUtf16(bytes.substr(0, kMaxNameBytes)); }

std::u16string Decimal(std::uint32_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// A program symbol makes the program's table; false when there is no slot left for it.
bool AddProgram(UploadState& state, std::string_view name, std::uint16_t instance) {
  if (state.programIndex >= kUploadPrograms) return false;
  std::unique_ptr<LogixSymbolTable>& table = state.programs[state.programIndex];
  if (!table) table = std::make_unique<LogixSymbolTable>();
  table->name = Wide(name.substr(name.find(':') + 1));
  const std::string_view segmentName = name.substr(0, kMaxNameBytes);
  table->programSegment.clear();
  enip::AppendSymbolSegment(table->programSegment, segmentName);
  table->symbolInstance = instance;
  ++state.programIndex;
  ++state.programCount;
  return true;
}

}  // namespace

bool LogixSymbolTable::Add(LogixSymbol symbol) {
  if (!m_byName.try_emplace(kit::UpperAscii(symbol.name), symbols.size()).second) return false;
  symbols.push_back(std::move(symbol));
  return true;
}

const LogixSymbol* LogixSymbolTable::Find(std::u16string_view name) const {
  const auto found = m_byName.find(kit::UpperAscii(name));
  return found == m_byName.end() ? nullptr : &symbols[found->second];
}

std::optional<std::size_t> UploadState::FindHandleValue(std::uint32_t value) const {
  const auto found = std::find(handleValues.begin(), handleValues.end(), value);
  if (found == handleValues.end()) return std::nullopt;
  return static_cast<std::size_t>(found - handleValues.begin());
}

std::size_t UploadState::FillTemplateWorkList() {
  templates.Clear();
  std::size_t structured = 0;
  const auto fill = [&](const LogixSymbolTable& table) {
    for (const LogixSymbol& symbol : table.symbols) {
      if (!symbol.IsStructure()) continue;
      templates.Add(symbol.typeWord);
      ++structured;
    }
  };
  fill(controller);
  for (const auto& program : programs) {
    if (program) fill(*program);
  }
  return structured;
}

SymbolPage ParseSymbolRecords(UploadState& state, std::span<const std::uint8_t> data) {
  SymbolPage page;
  bytes::ByteReader in(data);
  for (;;) {
    std::uint32_t instance = 0;
    std::uint16_t typeWord = 0;
    std::uint16_t attribute7 = 0;
    Subscripts dimensions{};
    std::uint16_t nameLength = 0;
    if (in.remaining() < kSymbolRecordHead) return page;
    in.u32le(instance);
    in.u16le(typeWord);
    in.u16le(attribute7);
    for (std::uint32_t& d : dimensions) in.u32le(d);
    in.u16le(nameLength);
    bytes::ByteReader nameBytes = in.take(nameLength);
    if (!nameBytes) return page;
    std::string name(nameLength, '\0');
    nameBytes.bytes(nameLength, name.data());
    const auto instance16 = static_cast<std::uint16_t>(instance);
    page.lastInstance = instance16;

    if (Contains(name, ":") && Contains(name, kProgramScope)) {
      if (!AddProgram(state, name, instance16)) {
        page.fault = UploadFault::TooManyPrograms;
        return page;
      }
      continue;
    }
    if (Contains(name, ":") && std::any_of(std::begin(kSkippedScopes), std::end(kSkippedScopes),
                                           [&name](std::string_view scope) { return Contains(name, scope); })) {
      continue;
    }
    if (nameLength == 0 || typeWord == 0 || instance16 == 0) {
      page.fault = UploadFault::InvalidSymbol;
      return page;
    }
    if ((typeWord & kCodeBits) == static_cast<std::uint8_t>(enip::CipType::Dword)) {
      dimensions = {dimensions[0] > 1 ? dimensions[0] * kBoolWordBits : kBoolWordBits, 0, 0};
    }
    ++state.symbolCount;
    LogixSymbol symbol;
    symbol.name = Wide(name);
    symbol.typeWord = typeWord;
    symbol.instance = instance16;
    symbol.dimensions = dimensions;
    state.current->Add(std::move(symbol));
  }
}

UploadFault ParseTemplateAttributes(UploadState& state, std::span<const std::uint8_t> data) {
  bytes::ByteReader in(data);
  std::uint16_t memberCount = 0;
  std::uint32_t definitionWords = 0;
  std::uint32_t structureSize = 0;
  std::uint16_t stringFamily = 0;
  if (in.remaining() < kTemplateAttributes) return UploadFault::BadTemplate;
  in.skip(2);
  in.u16le(memberCount);
  in.skip(2);
  in.u32le(definitionWords);
  in.u32le(structureSize);
  in.u16le(stringFamily);
  // The definition holds its member records and their names beside a head that is not read.
  if (definitionWords < (kDefinitionHead / kWordBytes) + 1 ||
      std::uint64_t{definitionWords} * kWordBytes - kDefinitionHead < std::uint64_t{memberCount} * kMemberRecord) {
    return UploadFault::BadTemplate;
  }
  const std::uint16_t code = state.currentTemplateWord & kCodeBits;
  LogixDataType* type = state.dataTypes.OwnType(*[&]() -> const LogixDataType* {
    if (const LogixDataType* known = state.dataTypes.FindTypeByCode(code)) return known;
    const LogixDataType& made = state.dataTypes.FindOrAddType(u"TEMPLATE_" + Decimal(code));
    state.dataTypes.OwnType(made)->SetTypeWord(state.currentTemplateWord);
    return &made;
  }());
  if (type == nullptr) return UploadFault::BadTemplate;  // an atomic code is no template
  type->SetSize(structureSize);
  type->SetStringFamily(stringFamily != 0);
  state.templateParse = {type, 0, memberCount, memberCount};
  state.templateReadOffset = 0;
  state.templateReadCount = definitionWords * kWordBytes - kDefinitionHead;
  return UploadFault::None;
}

namespace {

// One member record: false when fewer than 8 bytes are left.
bool ReadMemberRecord(UploadState& state, bytes::ByteReader& in) {
  UploadState::TemplateParse& parse = state.templateParse;
  std::uint16_t information = 0;
  std::uint16_t typeWord = 0;
  std::uint32_t offset = 0;
  if (in.remaining() < kMemberRecord) return false;
  in.u16le(information);
  in.u16le(typeWord);
  in.u32le(offset);
  const std::uint16_t code = typeWord & kCodeBits;
  const LogixDataType* memberType = state.dataTypes.FindTypeByCode(code);
  if (memberType == nullptr) {
    const LogixDataType& made = state.dataTypes.FindOrAddType(Decimal(state.unnamedTypeCounter++));
    state.dataTypes.OwnType(made)->SetTypeWord(typeWord);
    state.templates.Add(typeWord);  // its template is read too
    memberType = &made;
  }
  const auto dimensionCount = static_cast<std::uint8_t>((typeWord >> kDimensionCountShift) & 0x3);
  const bool boolWords = code == static_cast<std::uint8_t>(enip::CipType::Dword);
  std::uint32_t dimension = 0;
  std::uint8_t bit = kNoBit;
  if (boolWords) {
    dimension = information > 1 ? std::uint32_t{information} * kBoolWordBits : kBoolWordBits;
  } else if (dimensionCount != 0) {
    dimension = information;
  } else {
    bit = static_cast<std::uint8_t>(information);
  }
  LogixTypeMember& member = parse.type->AddMember(*memberType, Decimal(parse.countdown), dimension);
  member.bitNumber = bit;
  member.byteOffset = offset;
  member.cipType = code;
  member.dimensionCount = dimensionCount;
  member.memberNumber = parse.countdown;
  --parse.countdown;
  return true;
}

// One name: false when its terminating zero is not in this fragment.
bool ReadName(UploadState& state, bytes::ByteReader& in, std::span<const std::uint8_t> data) {
  UploadState::TemplateParse& parse = state.templateParse;
  const std::span<const std::uint8_t> rest = data.subspan(in.position());
  const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
  if (end == rest.end()) return false;
  std::string_view text(reinterpret_cast<const char*>(rest.data()), static_cast<std::size_t>(end - rest.begin()));
  in.skip(text.size() + 1);
  const std::u16string name = Wide(text.substr(0, text.find(';')));
  if (parse.countdown > parse.memberCount) {
    parse.type->SetName(name);
  } else if (LogixTypeMember* member = parse.type->FindMemberByNumber(parse.countdown)) {
    if (name.empty() || name.find(u"ZZZZZZZZZZ") != std::u16string::npos || name.starts_with(u"__")) {
      parse.type->RemoveMember(*member);
    } else {
      member->name = name;
    }
  }
  --parse.countdown;
  return true;
}

}  // namespace

std::size_t ParseTemplateMembers(UploadState& state, std::span<const std::uint8_t> data) {
  UploadState::TemplateParse& parse = state.templateParse;
  if (parse.type == nullptr) return 0;
  bytes::ByteReader in(data);
  for (;;) {
    if (parse.countdown == 0) {
      if (parse.phase == 1) break;
      parse.phase = 1;
      parse.countdown = parse.memberCount + 1;
    }
    if (parse.phase == 0 ? !ReadMemberRecord(state, in) : !ReadName(state, in, data)) break;
  }
  return in.position() == 0 ? data.size() : in.position();
}

HandlePage ParseProgramHandles(UploadState& state, std::span<const std::uint8_t> data) {
  HandlePage page;
  bytes::ByteReader in(data);
  bool any = false;
  for (std::uint32_t entry = 0; in.u32le(entry);) {
    if (state.handleIndex >= kUploadPrograms) {
      page.fault = UploadFault::TooManyHandles;
      return page;
    }
    page.lastHandle = static_cast<std::uint16_t>(entry);
    state.handles[state.handleIndex++] = page.lastHandle;
    any = true;
  }
  // The next page starts again at the last entry, which takes this place again.
  if (any) --state.handleIndex;
  return page;
}

}  // namespace nx::cipnet
