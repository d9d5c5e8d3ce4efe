#include "drivers/ab_pccc/cardnet/pages/page_lists.h"

#include "drivers/ab_pccc/cardnet/board_registration.h"
#include "drivers/ab_pccc/cardnet/card_types.h"
#include "platform/ui/controls.h"

namespace nx::cardnet::pages {

ListItems HexRange(int first, int last, int step) {
  ListItems items;
  for (int v = first; v <= last; v += step) {
    CString text;
    text.Format(u"%X", v);
    items.emplace_back(std::u16string(std::u16string_view(text)), v);
  }
  return items;
}

ListItems NetworksOf(int type) {
  ListItems networks{{u"DH+", kNetworkDhPlus}};
  const CardInfo* card = FindCard(type);
  if (card != nullptr && card->dh485) networks.emplace_back(u"DH-485", kNetworkDh485);
  return networks;
}

ListItems BaudsOf(int type, int network) {
  ListItems bauds;
  const int first = network == kNetworkDh485 ? kFirstDh485Baud : 0;
  const int last = network == kNetworkDh485 ? kBaudCount - 1 : (type == kCardKt ? 0 : kFirstDh485Baud - 1);
  for (int i = first; i <= last; ++i) bauds.emplace_back(std::u16string(BaudRateName(i)), i);
  return bauds;
}

ListItems MemoryWindowsOf(int type) {
  return type == kCardSstIsa ? HexRange(0xA0000, 0xF8000, 0x4000) : HexRange(0xA0000, 0xEF000, 0x1000);
}

ListItems IoPorts() {
  ListItems items = HexRange(0x200, 0x2F8, 8);
  const ListItems high = HexRange(0x600, 0x6F8, 8);
  items.insert(items.end(), high.begin(), high.end());
  return items;
}

ListItems InterruptsOf(int type, bool wizardExtras) {
  const bool extras = wizardExtras && type == kCardSstIsa;
  ListItems items{{u"None", kNoInterrupt}};
  for (int irq : {2, 3, 4, 5, 6, 7}) {
    if ((irq == 2 || irq == 6) && !extras) continue;
    items.emplace_back(InterruptName(irq), irq);
  }
  return items;
}

ListItems PciInstancesOf(int type) { return HexRange(0, type == kCardSstPci ? 0 : 3, 1); }

int PktxChannelCount(int type, int instance) {
  const int count = type == kCardPktx ? PktxPresent(instance) : PktxdPresent(instance);
  return count == 0 ? 1 : count;
}

void FillList(CComboBox* list, const ListItems& items, int value) {
  if (list == nullptr) return;
  list->ResetContent();
  for (const auto& [text, data] : items) {
    const int at = list->AddString(text.c_str());
    list->SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(data)));
  }
  SelectValue(list, value);
}

void SelectValue(CComboBox* list, int value) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (static_cast<int>(static_cast<std::uint32_t>(list->GetItemData(i))) == value) {
      list->SetCurSel(i);
      return;
    }
  }
  list->SetCurSel(list->GetCount() > 0 ? 0 : -1);
}

int SelectedValue(const CComboBox* list, int absent) {
  if (list == nullptr || list->GetCurSel() < 0) return absent;
  return static_cast<int>(static_cast<std::uint32_t>(list->GetItemData(list->GetCurSel())));
}

CString PageText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace nx::cardnet::pages
