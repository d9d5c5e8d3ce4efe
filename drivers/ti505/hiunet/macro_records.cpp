/*
 * Reads and writes macro lists as counted runs of records with a fixed field order, and compares
 * lists field by field. The list version decides whether links are present, while each record's
 * own version decides which of its fields are. Reading builds a local copy and replaces the
 * caller's lists only at the end, so a throw on the way leaves them untouched.
 */
#include "drivers/ti505/hiunet/macro_records.h"

#include <algorithm>

#include "common/tables/record_fields.h"
#include "drivers/ti505/common/addressing/tiway_memory_types.h"

namespace nx::ti505 {
namespace {

namespace records = tables::records;

constexpr DWORD kMacroRecordVersion = 2;

// The fields must be read in the order WriteMacro writes them. A version 0 record leaves the
// trigger at kNoTriggerMacro, so its macro counts as a read macro.
TiwayMacro ReadMacro(CFile* file) {
  TiwayMacro macro;
  const auto version = records::Read<DWORD>(file);
  macro.number = records::Read<DWORD>(file);
  if (version != 0) macro.trigger = records::Read<DWORD>(file);
  for (std::uint32_t* word : {&macro.secondary, &macro.start, &macro.end, &macro.sourceId, &macro.count,
                              &macro.reissueDelay, &macro.addressType, &macro.reserved}) {
    *word = records::Read<DWORD>(file);
  }
  macro.flags = records::Read<BYTE>(file);
  if (version >= 2) macro.reservedByte = records::Read<BYTE>(file);
  // The XML save uses the address type as an index into the memory type table, so a number outside
  // it must not get in.
  if (macro.addressType >= kTiwayMemoryTypeCount) throw -1;
  return macro;
}

// Writes eleven DWORDs, the record version first, then the two single bytes.
void WriteMacro(CFile* file, const TiwayMacro& macro) {
  for (const std::uint32_t word :
       {kMacroRecordVersion, macro.number, macro.trigger, macro.secondary, macro.start, macro.end, macro.sourceId,
        macro.count, macro.reissueDelay, macro.addressType, macro.reserved}) {
    records::Write<DWORD>(file, word);
  }
  records::Write<BYTE>(file, macro.flags);
  records::Write<BYTE>(file, macro.reservedByte);
}

// A count of macros read whole before the list takes them: at most the room left of 254.
std::vector<TiwayMacro> ReadMacros(CFile* file, std::size_t room) {
  const auto count = records::Read<DWORD>(file);
  // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
  if (count > room) throw -1;
  std::vector<TiwayMacro> macros;
  macros.reserve(count);
  for (DWORD i = 0; i < count; ++i) macros.push_back(ReadMacro(file));
  return macros;
}

void WriteMacros(CFile* file, const std::vector<TiwayMacro>& macros) {
  records::Write<DWORD>(file, static_cast<DWORD>(macros.size()));
  for (const TiwayMacro& macro : macros) WriteMacro(file, macro);
}

}  // namespace

void ReadTiwayMacroLists(CFile* file, WORD version, TiwayMacroLists& lists) {
  TiwayMacroLists loaded;
  loaded.reads = ReadMacros(file, kMaxMacros);
  // Links get only the room the reads leave: after 200 reads, at most 54 links are accepted.
  if (version >= 1) loaded.links = ReadMacros(file, kMaxMacros - loaded.reads.size());
  lists = std::move(loaded);
}

void WriteTiwayMacroLists(CFile* file, const TiwayMacroLists& lists) {
  WriteMacros(file, lists.reads);
  WriteMacros(file, lists.links);
}

// A field added to TiwayMacro has to be added here too, or a change to it goes unnoticed by this
// comparison.
bool SameMacro(const TiwayMacro& a, const TiwayMacro& b) {
  return a.number == b.number && a.trigger == b.trigger && a.secondary == b.secondary && a.start == b.start &&
         a.end == b.end && a.sourceId == b.sourceId && a.count == b.count && a.reissueDelay == b.reissueDelay &&
         a.addressType == b.addressType && a.reserved == b.reserved && a.flags == b.flags &&
         a.reservedByte == b.reservedByte;
}

bool SameMacroLists(const TiwayMacroLists& a, const TiwayMacroLists& b) {
  return std::ranges::equal(a.reads, b.reads, SameMacro) && std::ranges::equal(a.links, b.links, SameMacro);
}

}  // namespace nx::ti505
