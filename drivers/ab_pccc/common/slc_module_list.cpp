#include "drivers/ab_pccc/common/slc_module_list.h"

#include "common/xml/xml_file.h"
#include "platform/mfc/cstring.h"

namespace nx::ab_pccc {
namespace {

using pccc::kGenericModule;
using pccc::SlcSlot;

// One "SLCModule": false when its slot is missing or out of range.
bool ReadModule(CXmlFile* xml, void* module, const WCHAR* prefix, const SlcTexts& texts, pccc::SlcSlotTable& slots) {
  XmlFirstInt32 slot = 0;
  unsigned char input = 0;
  unsigned char output = 0;
  CString description;
  if (xml->ReadElement(module, prefix, u"Slot", true, slot) == nullptr || slot < 1 || slot > pccc::kSlcSlots) {
    return false;
  }
  xml->ReadElement(module, prefix, u"InputWords", true, input);
  xml->ReadElement(module, prefix, u"OutputWords", true, output);
  SlcSlot& target = slots[static_cast<std::size_t>(slot - 1)];
  target = {kGenericModule, input, output};
  if (xml->ReadElement(module, prefix, u"Description", true, description) != nullptr) {
    const int index =
        texts.FindModule({static_cast<const WCHAR*>(description), static_cast<std::size_t>(description.GetLength())});
    if (index != kGenericModule) {
      const pccc::SlcModule& catalogue = pccc::SlcModuleAt(index);
      target = {static_cast<std::uint8_t>(index), catalogue.inputWords, catalogue.outputWords};
    }
  }
  return true;
}

}  // namespace

bool ReadSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, const SlcTexts& texts,
                       pccc::SlcSlotTable& slots) {
  slots.fill(SlcSlot{});
  void* list = xml->GetElement(element, prefix, u"SLCModuleList", false);
  if (list == nullptr) return true;
  bool ok = true;
  for (void* module = xml->GetElement(list, prefix, u"SLCModule", false); module != nullptr && ok;) {
    ok = ReadModule(xml, module, prefix, texts, slots);
    void* next = ok ? xml->GetNextElement(module, false) : nullptr;
    xml->ReleaseElement(module);
    module = next;
  }
  xml->ReleaseElement(list);
  return ok;
}

bool WriteSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, const SlcTexts& texts,
                        const pccc::SlcSlotTable& slots) {
  void* list = xml->WriteElement(element, prefix, u"SLCModuleList", false, u"");
  if (list == nullptr) return false;
  bool ok = true;
  for (int i = 0; i < pccc::kSlcSlots && ok; ++i) {
    const SlcSlot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.Empty()) continue;
    void* module = xml->WriteElement(list, prefix, u"SLCModule", false, u"");
    const std::u16string description = texts.SlotText(slot);
    ok = module != nullptr && xml->WriteElement(module, prefix, u"Slot", true, XmlFirstInt32{i + 1}) != nullptr &&
         xml->WriteElement(module, prefix, u"InputWords", true, slot.inputWords) != nullptr &&
         xml->WriteElement(module, prefix, u"OutputWords", true, slot.outputWords) != nullptr &&
         xml->WriteElement(module, prefix, u"Description", true, description.c_str()) != nullptr;
    if (module != nullptr) xml->ReleaseElement(module);
  }
  xml->ReleaseElement(list);
  return ok;
}

}  // namespace nx::ab_pccc
