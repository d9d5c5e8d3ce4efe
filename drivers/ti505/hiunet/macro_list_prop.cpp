/*
 * Moves a channel's macro lists between the live, self-locking list and the project's binary or
 * XML form. Both loads fill a local copy first and hand it to Take, the one place where loaded
 * macros enter the live list. Both saves work on the copy that Lists() returns.
 */
#include "drivers/ti505/hiunet/macro_list_prop.h"

#include <array>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/settings_schema.h"
#include "drivers/ti505/hiunet/macro_records.h"
#include "drivers/ti505/hiunet/macro_xml.h"

namespace nx::ti505 {
namespace {

using L = TiwayMacroLists;

constexpr kit::RecordPart<L> kListsPart{
    .read = ReadTiwayMacroLists,
    .write = WriteTiwayMacroLists,
    .same = SameMacroLists,
    .copy = [](const L& from, L& to) { to = from; },
};
constexpr auto kFields = std::to_array<kit::Field<L>>({kit::Part<L>().InPart(&kListsPart, 0)});
constexpr kit::Schema<L> kSchema{kFields, CTiwayMacroListProp::kVersion};

}  // namespace

void CTiwayMacroListProp::Take(TiwayMacroLists lists) {
  // Counted before the vectors are moved from. A pending initialization also survives a load
  // without macros, since the old pending state is or-ed in.
  const bool any = lists.Count() > 0;
  m_list.Commit(std::move(lists.reads), std::move(lists.links));
  m_list.RebuildSecondaryList(any || m_list.InitializationPending());
  SetVersion(kVersion);
}

int CTiwayMacroListProp::Load(CFile* file) {
  CCustomProp::Load(file);
  TiwayMacroLists lists;
  // The base Load has to run first: GetVersion() then tells the record layer whether link macros
  // follow.
  kit::ReadRecord(file, GetVersion(), kSchema, lists);
  Take(std::move(lists));
  return 1;
}

int CTiwayMacroListProp::Save(CFile* file) {
  SetVersion(kVersion);
  CCustomProp::Save(file);
  return kit::WriteRecord(file, kSchema, m_list.Lists()) ? 1 : 0;
}

bool CTiwayMacroListProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (element == nullptr) {
    m_list.Clear();
    SetVersion(kVersion);
    return true;
  }
  TiwayMacroLists lists;
  std::vector<std::uint32_t> leftOut;
  if (!LoadTiwayMacroListsXml(xml, element, prefix, lists, leftOut)) return false;
  // Left-out links are reported only once the load has succeeded; the log may be null.
  if (m_log != nullptr) {
    for (const std::uint32_t number : leftOut) m_log(number);
  }
  Take(std::move(lists));
  return true;
}

bool CTiwayMacroListProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  return SaveTiwayMacroListsXml(xml, element, prefix, m_list.Lists());
}

}  // namespace nx::ti505
