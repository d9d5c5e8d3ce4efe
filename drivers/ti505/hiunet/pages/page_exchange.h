// The exchanges the TIWAY channel pages share: a configuration field with a drop-down list, a
// check box or a number edit in its range, the line settings of a channel or the HIU, and the
// contents of the lists.
#pragma once

#include <cstdint>

#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::ti505::tiway_pages {

inline int Id(UINT id) { return static_cast<int>(id); }

inline void Index(CDataExchange* dx, UINT id, std::uint32_t& value) {
  int index = static_cast<int>(value);
  DDX_CBIndex(dx, Id(id), index);
  if (index >= 0) value = static_cast<std::uint32_t>(index);
}

inline void Check(CDataExchange* dx, UINT id, std::uint32_t& value) {
  int on = value != 0 ? 1 : 0;
  DDX_Check(dx, Id(id), on);
  value = on != 0 ? 1 : 0;
}

inline void Number(CDataExchange* dx, UINT id, std::uint32_t& value, UINT low, UINT high) {
  UINT number = value;
  DDX_Text(dx, Id(id), number);
  DDV_MinMaxUInt(dx, number, low, high);
  value = number;
}

template <class S>
void Line(CDataExchange* dx, S& s) {
  Check(dx, kDipSwitches, s.useDipSwitchSettings);
  Index(dx, kModemOperation, s.modemOperation);
  Index(dx, kDuplexing, s.duplexing);
  Index(dx, kEncoding, s.encoding);
  Index(dx, kBaudRate, s.baudRate);
}

// Fills the drop-down lists the page has with their texts and limits its edits' lengths.
void FillChannelControls(CWnd& page);

}  // namespace nx::ti505::tiway_pages
