#include "drivers/honeywell_roc/hw_hc900_eth/generation/tag_generator.h"

#include <algorithm>

#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"

namespace nx::hc900 {
namespace {

constexpr unsigned kHoldingArea = 4;
// Programmers from this one on sit in the map's upper part.
constexpr std::int32_t kFirstUpperProgrammer = 5;

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString HoldingAddress(unsigned registerNumber, int bit) {
  CString address;
  if (bit < 0) {
    address.Format(u"%u%05u", kHoldingArea, registerNumber);
  } else {
    address.Format(u"%u%05u.%u", kHoldingArea, registerNumber, static_cast<unsigned>(bit));
  }
  return address;
}

std::int32_t Bounded(std::int32_t count, std::int32_t limit) { return std::clamp<std::int32_t>(count, 0, limit); }

std::uint16_t LoopBase(std::int32_t n) { return static_cast<std::uint16_t>(n <= 24 ? 256 * n - 191 : 256 * n + 24385); }

std::uint16_t ProgrammerBase(std::int32_t p) {
  return static_cast<std::uint16_t>(p < kFirstUpperProgrammer ? 16 * p + 7665 : 16 * p + 32689);
}

std::uint16_t AdditionalBase(std::int32_t p) {
  return static_cast<std::uint16_t>(p < kFirstUpperProgrammer ? 64 * p + 7873 : 64 * p + 32561);
}

std::uint16_t SegmentBase(std::int32_t p, std::int32_t s) {
  return static_cast<std::uint16_t>(p < kFirstUpperProgrammer ? (s + 64 * p) * 8 + 9721 : (s + 64 * p) * 8 + 30713);
}

}  // namespace

void CHc900TagGenerator::AddItems(const CString& group, std::uint16_t base, std::span<const GeneratedItem> items) {
  for (const GeneratedItem& item : items) {
    m_tags.Add(group, item.name, HoldingAddress(unsigned{base} + item.offset, item.bit), item.description, item.type,
               kTagScanRateMs, item.access);
  }
}

void CHc900TagGenerator::AddLoopTags(std::int32_t count) {
  const CString prefix = Text(strings::kLoopGroup);
  for (std::int32_t n = 1; n <= Bounded(count, kMaxLoops); ++n) {
    CString group;
    group.Format(u"%s%02d", static_cast<const WCHAR*>(prefix), n);
    AddItems(group, LoopBase(n), LoopItems());
  }
}

void CHc900TagGenerator::AddFloatPairs(std::int32_t count, UINT groupId, UINT nameId, const WCHAR* digits,
                                       UINT analogId, UINT digitalId, unsigned firstRegister, DWORD access) {
  const CString group = Text(groupId);
  const CString stem = Text(nameId);
  for (const auto& [suffix, descriptionId, type] :
       {std::tuple{u"F", analogId, DATATYPE_FLOAT}, std::tuple{u"B", digitalId, DATATYPE_BOOLEAN}}) {
    const CString descriptionFormat = Text(descriptionId);
    CString nameFormat(u"%s");
    nameFormat += digits;
    nameFormat += suffix;
    for (std::int32_t j = 1; j <= count; ++j) {
      const auto number = static_cast<unsigned>(j);
      CString name;
      name.Format(nameFormat, static_cast<const WCHAR*>(stem), number);
      CString description;
      description.Format(descriptionFormat, number);
      m_tags.Add(group, name, HoldingAddress(2 * number + firstRegister, -1), description, type, kTagScanRateMs,
                 access);
    }
  }
}

void CHc900TagGenerator::AddVariableTags(std::int32_t count) {
  AddFloatPairs(Bounded(count, kMaxVariables), strings::kVariablesGroup, strings::kVariableName, u"%03u",
                strings::kVariableAnalog, strings::kVariableDigital, 6335, kReadWrite);
}

void CHc900TagGenerator::AddSignalTags(std::int32_t count) {
  AddFloatPairs(Bounded(count, kMaxSignalTags), strings::kSignalTagsGroup, strings::kSignalName, u"%04u",
                strings::kSignalAnalog, strings::kSignalDigital, 15199, kReadOnly);
}

void CHc900TagGenerator::AddProgrammerTags(std::int32_t count,
                                           const std::array<std::int32_t, kProgrammerSlots>& segments) {
  const CString prefix = Text(strings::kProgrammerGroup);
  const CString parameters = Text(strings::kParametersGroup);
  const CString additional = Text(strings::kAdditionalParametersGroup);
  const CString segment = Text(strings::kSegmentGroup);
  for (std::int32_t p = 1; p <= Bounded(count, kMaxProgrammers); ++p) {
    CString group;
    group.Format(u"%s%01d", static_cast<const WCHAR*>(prefix), p);
    const auto subgroup = [&group](const CString& name) { return group + u"\\" + name; };
    AddItems(subgroup(parameters), ProgrammerBase(p), ProgrammerItems());
    AddItems(subgroup(additional), AdditionalBase(p), ProgrammerAdditionalItems());
    for (std::int32_t s = 1; s <= Bounded(segments[static_cast<std::size_t>(p - 1)], kMaxSegments); ++s) {
      CString name;
      name.Format(u"%s%03d", static_cast<const WCHAR*>(segment), s);
      AddItems(subgroup(name), SegmentBase(p, s), SegmentItems());
    }
  }
}

void CHc900TagGenerator::AddAll(const Hc900Settings& settings) {
  AddLoopTags(settings.loops);
  AddVariableTags(settings.variables);
  AddSignalTags(settings.signalTags);
  AddProgrammerTags(settings.programmers, settings.segments);
}

}  // namespace nx::hc900
