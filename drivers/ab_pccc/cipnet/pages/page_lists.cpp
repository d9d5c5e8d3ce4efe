/*
 * Fills the pages' drop-down lists and converts between the texts they show and the numbers the
 * settings hold. The pages fill their lists when a dialog starts, turn settings into texts when
 * loading and turn the chosen texts back when storing or comparing. The functions keep no state,
 * and an unknown text or number falls back to a fixed choice instead of failing.
 */
#include "drivers/ab_pccc/cipnet/pages/page_lists.h"

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/kit/text/device_id.h"
#include "platform/text/compare.h"
#include "platform/ui/controls.h"

namespace nx::cipnet::pages {

void FillList(CWnd& page, UINT id, std::span<const WCHAR* const> texts) {
  // A page without this control, or with another kind of control under the ID, is left alone.
  if (auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id))) {
    for (const WCHAR* text : texts) list->AddString(text);
  }
}

// The pointers borrow from texts, which outlives the call even when the caller passes a temporary.
void FillList(CWnd& page, UINT id, const std::vector<CString>& texts) {
  std::vector<const WCHAR*> pointers;
  for (const CString& text : texts) pointers.push_back(text);
  FillList(page, id, pointers);
}

CString NumberText(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

std::vector<CString> NumberTexts(std::span<const std::uint32_t> values) {
  std::vector<CString> texts;
  for (const std::uint32_t value : values) texts.push_back(NumberText(static_cast<int>(value)));
  return texts;
}

std::uint32_t ListNumber(const CString& text) {
  // Reads leading digits only and turns a negative result into 0, so the unsigned result cannot
  // wrap to a huge number.
  const std::int32_t value = kit::LeadingInteger(
      std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
  return value < 0 ? 0 : static_cast<std::uint32_t>(value);
}

CString TransportText(int transport) { return transport == kTransportUdp ? CString(u"UDP") : CString(u"TCP/IP"); }
int TransportOf(const CString& text) { return text == CString(u"UDP") ? kTransportUdp : kTransportTcp; }

int ProtocolIndex(int protocol) {
  // For example, 2 stays 2, while 7 becomes 1.
  return protocol == kSymbolic || protocol == kPhysicalBlocking ? protocol : static_cast<int>(kPhysicalNonBlocking);
}

int ProtocolOf(const CString& text) {
  if (nx::text::CompareNoCase(static_cast<const WCHAR*>(text), kProtocolNames[kSymbolic]) == 0) return kSymbolic;
  if (nx::text::CompareNoCase(static_cast<const WCHAR*>(text), kProtocolNames[kPhysicalNonBlocking]) == 0)
    return kPhysicalNonBlocking;
  return kPhysicalBlocking;
}

int HierarchyOf(const CString& text) {
  return nx::text::CompareNoCase(static_cast<const WCHAR*>(text), kHierarchyNames[kCondensed]) == 0 ? kCondensed
                                                                                                    : kExpanded;
}

std::vector<CString> DefaultTypeNames() {
  std::vector<CString> names;
  // This order is the order of the entries in the list.
  for (const DATATYPE type :
       {DATATYPE_BOOLEAN, DATATYPE_CHAR, DATATYPE_BYTE, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD, DATATYPE_LONG,
        DATATYPE_DWORD, DATATYPE_LBCD, DATATYPE_FLOAT, DATATYPE_STRING}) {
    names.emplace_back(GetDataTypeName(type));
  }
  return names;
}

}  // namespace nx::cipnet::pages
