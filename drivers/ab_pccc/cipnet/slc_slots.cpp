/*
 * Turns slots into display texts and moves the slot table to and from the device's XML. The two
 * directions meet in the description: writing stores SlotText, and reading looks that text up
 * among the catalogue names. The loaded module names are therefore part of the stored format, and
 * rewording one means that descriptions written before no longer match it.
 */
#include "drivers/ab_pccc/cipnet/slc_slots.h"

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {
namespace {

using pccc::kGenericModule;
using pccc::SlcSlot;

std::u16string Text(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

std::u16string Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return Text(text);
}

// One "SLCModule": false when its slot is missing or out of range.
bool ReadModule(CXmlFile* xml, void* module, const WCHAR* prefix, pccc::SlcSlotTable& slots) {
  XmlFirstInt32 slot = 0;
  unsigned char input = 0;
  unsigned char output = 0;
  CString description;
  if (xml->ReadElement(module, prefix, u"Slot", true, slot) == nullptr || slot < 1 || slot > pccc::kSlcSlots) {
    return false;
  }
  xml->ReadElement(module, prefix, u"InputWords", true, input);
  xml->ReadElement(module, prefix, u"OutputWords", true, output);
  // Slots are numbered from 1 in the XML and from 0 in the table: slot 30 is slots[29]. A slot
  // listed twice keeps the later module.
  SlcSlot& target = slots[static_cast<std::size_t>(slot - 1)];
  // Generic with the file's word counts first; this stands when the description is absent or names
  // no catalogue module.
  target = {kGenericModule, input, output};
  if (xml->ReadElement(module, prefix, u"Description", true, description) != nullptr) {
    const int index = FindSlcModuleByName(Text(description));
    if (index != kGenericModule) {
      const pccc::SlcModule& catalogue = pccc::SlcModuleAt(index);
      // The catalogue's word counts replace those of the file, even where they differ.
      target = {static_cast<std::uint8_t>(index), catalogue.inputWords, catalogue.outputWords};
    }
  }
  return true;
}

}  // namespace

std::u16string ModuleName(int index) { return Loaded(strings::kModuleNames + static_cast<UINT>(index)); }

std::u16string GenericModuleText(int inputWords, int outputWords) {
  CString text;
  text.Format(Loaded(strings::kGenericModule).c_str(), inputWords, outputWords);
  return Text(text);
}

std::u16string SlotText(const SlcSlot& slot) {
  if (slot.Empty()) return Loaded(strings::kNoModule);
  if (slot.module == kGenericModule) return GenericModuleText(slot.inputWords, slot.outputWords);
  return ModuleName(slot.module);
}

// Loads the names one by one from the string table on each call; the first match wins.
int FindSlcModuleByName(std::u16string_view name) {
  const std::u16string wanted = kit::UpperAscii(name);
  for (int i = 0; i < pccc::kSlcModuleCount; ++i) {
    if (kit::UpperAscii(ModuleName(i)) == wanted) return i;
  }
  return kGenericModule;
}

bool ReadSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, pccc::SlcSlotTable& slots) {
  // Cleared before anything can fail. After a false result the table holds the modules read before
  // the bad one.
  slots.fill(SlcSlot{});
  void* list = xml->GetElement(element, prefix, u"SLCModuleList", false);
  if (list == nullptr) return true;
  bool ok = true;
  for (void* module = xml->GetElement(list, prefix, u"SLCModule", false); module != nullptr && ok;) {
    ok = ReadModule(xml, module, prefix, slots);
    // The next element is fetched before the current one is released, because the search starts
    // from it. After a failure there is no next, and the list is still released below.
    void* next = ok ? xml->GetNextElement(module, false) : nullptr;
    xml->ReleaseElement(module);
    module = next;
  }
  xml->ReleaseElement(list);
  return ok;
}

bool WriteSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, const pccc::SlcSlotTable& slots) {
  // The list element is written even when every slot is empty.
  void* list = xml->WriteElement(element, prefix, u"SLCModuleList", false, u"");
  if (list == nullptr) return false;
  bool ok = true;
  for (int i = 0; i < pccc::kSlcSlots && ok; ++i) {
    const SlcSlot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.Empty()) continue;
    void* module = xml->WriteElement(list, prefix, u"SLCModule", false, u"");
    // A generic module gets its text with the word counts, which normally matches no catalogue
    // name, so reading it back keeps the stored counts.
    const std::u16string description = SlotText(slot);
    // The chain stops at the first element that fails. The word counts go out as unsigned char,
    // the type ReadModule reads them into.
    ok = module != nullptr && xml->WriteElement(module, prefix, u"Slot", true, XmlFirstInt32{i + 1}) != nullptr &&
         xml->WriteElement(module, prefix, u"InputWords", true, static_cast<unsigned char>(slot.inputWords)) !=
             nullptr &&
         xml->WriteElement(module, prefix, u"OutputWords", true, static_cast<unsigned char>(slot.outputWords)) !=
             nullptr &&
         xml->WriteElement(module, prefix, u"Description", true, description.c_str()) != nullptr;
    if (module != nullptr) xml->ReleaseElement(module);
  }
  xml->ReleaseElement(list);
  return ok;
}

}  // namespace nx::cipnet
