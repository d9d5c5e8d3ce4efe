// The readers of computed tag groups and aliases on any bytes: binary groups (with their
// tags and sub-groups) and alias tables as project files and clipboard data hold them, and
// the XML forms of both. None may crash, recurse without end or read out of bounds; a binary
// form that loads must save, load again and save the same bytes.
//
// The first byte chooses the reader; the rest is the record (binary) or the document text
// (XML, one character per byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/computed/alias_table.h"
#include "server/computed/computed_tag_group.h"

namespace {

template <typename Record>
std::vector<BYTE> Saved(Record& record) {
  CMemFile file;
  if constexpr (std::is_base_of_v<CTable, Record>)
    record.Save(&file);
  else
    record.Save(&file, false);
  return file.Detach();
}

template <typename Record>
bool Load(Record& record, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    if constexpr (std::is_base_of_v<CTable, Record>)
      return record.Load(&file) != 0;
    else
      return record.Load(&file, false) != 0;
  } catch (...) {
    return false;
  }
}

template <typename Record>
void RoundTrip(const std::vector<BYTE>& bytes) {
  Record first;
  if (!Load(first, bytes)) return;
  const std::vector<BYTE> saved = Saved(first);
  Record second;
  if (!Load(second, saved) || Saved(second) != saved) std::abort();
}

std::u16string Text(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size && data[i] != 0; ++i) text += static_cast<char16_t>(data[i]);
  return text;
}

void LoadXmlGroup(const std::u16string& text) {
  CXmlFile xml;
  if (!xml.OpenFragment(text.c_str())) return;
  CAdvancedTagGroup group;
  group.Load(&xml, xml.GetElement(nullptr, nullptr, u"AdvancedTags", false), nullptr);
}

void LoadXmlAliases(const std::u16string& text) {
  CXmlFile xml;
  if (!xml.OpenFragment(text.c_str())) return;
  CAliasTable aliases;
  aliases.Load(&xml, xml.GetElement(nullptr, nullptr, u"Project", false), nullptr, u"AliasList", u"Alias");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::vector<BYTE> rest(data + 1, data + size);
  switch (data[0] % 4) {
    case 0:
      RoundTrip<CAdvancedTagGroup>(rest);
      break;
    case 1:
      RoundTrip<CAliasTable>(rest);
      break;
    case 2:
      LoadXmlGroup(Text(data + 1, size - 1));
      break;
    default:
      LoadXmlAliases(Text(data + 1, size - 1));
      break;
  }
  return 0;
}
