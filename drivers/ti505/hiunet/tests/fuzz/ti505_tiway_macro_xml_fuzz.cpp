// Text fed as the adapter element's XML to the load of a channel's macro lists: lists that load
// save and load again to the same lists.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ti505/hiunet/macro_records.h"
#include "drivers/ti505/hiunet/macro_xml.h"

namespace {

bool Load(CXmlFile& xml, nx::ti505::TiwayMacroLists& lists) {
  std::vector<std::uint32_t> leftOut;
  return nx::ti505::LoadTiwayMacroListsXml(&xml, xml.GetElement(nullptr, nullptr, u"Adapter", false), nullptr, lists,
                                           leftOut);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = u"<Adapter>";
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i]);
  text += u"</Adapter>";
  nx::ti505::TiwayMacroLists lists;
  {
    CXmlFile xml;
    if (!xml.OpenFragment(text.c_str()) || !Load(xml, lists)) return 0;
  }
  static const std::u16string path =
      (std::filesystem::temp_directory_path() / ("tiway_macro_xml_fuzz." + std::to_string(getpid()) + ".xml"))
          .u16string();
  {
    CXmlFile xml;
    if (!xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr)) std::abort();
    void* root = xml.WriteElement(nullptr, nullptr, u"Adapter", false, u"");
    if (!nx::ti505::SaveTiwayMacroListsXml(&xml, root, nullptr, lists)) std::abort();
  }
  CXmlFile xml;
  nx::ti505::TiwayMacroLists again;
  if (!xml.Open(path.c_str(), IXmlFile::modeRead, nullptr) || !Load(xml, again)) std::abort();
  // Without a read macro nothing is saved.
  if (lists.reads.empty()) lists.links.clear();
  if (!nx::ti505::SameMacroLists(again, lists)) std::abort();
  return 0;
}
