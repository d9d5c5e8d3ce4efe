#include "drivers/ab_pccc/common/slc_texts.h"

#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::ab_pccc {
namespace {

std::u16string Text(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

}  // namespace

std::u16string SlcTexts::Loaded(UINT id) const {
  CString text;
  text.LoadString(id);
  return Text(text);
}

std::u16string SlcTexts::ModuleName(int index) const {
  if (index < 0 || index >= pccc::kSlcModuleCount) return {};
  CString own;
  if (own.LoadString(moduleNames + static_cast<UINT>(index))) return Text(own);
  const std::string_view name = pccc::SlcModuleAt(index).name;
  return {name.begin(), name.end()};
}

std::u16string SlcTexts::GenericModule(int inputWords, int outputWords) const {
  CString text;
  text.Format(Loaded(genericModule).c_str(), inputWords, outputWords);
  return Text(text);
}

std::u16string SlcTexts::SlotText(const pccc::SlcSlot& slot) const {
  if (slot.Empty()) return Loaded(noModule);
  if (slot.module == pccc::kGenericModule) return GenericModule(slot.inputWords, slot.outputWords);
  return ModuleName(slot.module);
}

int SlcTexts::FindModule(std::u16string_view name) const {
  const std::u16string wanted = kit::UpperAscii(name);
  for (int i = 0; i < pccc::kSlcModuleCount; ++i) {
    if (kit::UpperAscii(ModuleName(i)) == wanted) return i;
  }
  return pccc::kGenericModule;
}

}  // namespace nx::ab_pccc
