// The lists the card driver's channel pages offer (networks, baud rates, memory windows, I/O
// ports, interrupts, PCI instances, PKTX channels) and the combo-box helpers that fill them
// with the value as item data and select the stored value, or the first entry.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CComboBox;

namespace nx::cardnet::pages {

using ListItems = std::vector<std::pair<std::u16string, int>>;

// "%X" texts of first, first + step, ... last.
ListItems HexRange(int first, int last, int step);
ListItems NetworksOf(int type);
ListItems BaudsOf(int type, int network);
ListItems MemoryWindowsOf(int type);
ListItems IoPorts();
// None, 3, 4, 5, 7; `wizardExtras` adds 2 and 6 for the SST ISA card.
ListItems InterruptsOf(int type, bool wizardExtras);
ListItems PciInstancesOf(int type);
// "1" to the PKTX channel count of the instance, after the detection where it has none yet.
int PktxChannelCount(int type, int instance);

void FillList(CComboBox* list, const ListItems& items, int value);
void SelectValue(CComboBox* list, int value);
int SelectedValue(const CComboBox* list, int absent);

CString PageText(UINT id);

}  // namespace nx::cardnet::pages
