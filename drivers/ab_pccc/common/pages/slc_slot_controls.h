// The SLC slot page of the Allen-Bradley drivers and its generic module dialog: the control
// IDs each driver gives them and their dialog templates made from those IDs.
#pragma once

#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::ab_pccc::pages {

using nx::kit::pages::ControlTemplate;

struct SlcSlotPageIds {
  UINT moduleLabel;  // the caption over the module list
  UINT moduleList;
  UINT addModule;
  UINT removeModule;
  UINT slotList;
  // The generic module's dialog and its two word count edits.
  UINT genericDialog;
  UINT genericInputWords;
  UINT genericOutputWords;
};

// The order of the module list.
enum class ModuleOrder { kCatalogue, kByName };

// The catalogue's modules on the left above the Add and Remove buttons, the 30 slots on the
// right.
constexpr std::array<ControlTemplate, 5> SlcSlotControls(const SlcSlotPageIds& ids, ModuleOrder modules) {
  const DWORD order = modules == ModuleOrder::kByName ? LBS_SORT : 0;
  return {{
      {WC_STATIC, ids.moduleLabel, u"Available Modules", 0, {10, 6, 170, 22}},
      {WC_LISTBOX, ids.moduleList, u"", LBS_NOTIFY | order | WS_VSCROLL | WS_TABSTOP | WS_BORDER, {10, 24, 170, 200}},
      {WC_BUTTON, ids.addModule, u"&Add", BS_PUSHBUTTON | WS_TABSTOP, {10, 206, 85, 230}},
      {WC_BUTTON, ids.removeModule, u"&Remove", BS_PUSHBUTTON | WS_TABSTOP, {95, 206, 170, 230}},
      {WC_LISTVIEW,
       ids.slotList,
       u"",
       LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
       {180, 6, 330, 230}},
  }};
}

inline constexpr SIZE kGenericModuleSize{190, 108};

// The generic module's input and output word counts with OK and Cancel.
constexpr std::array<ControlTemplate, 6> GenericModuleControls(const SlcSlotPageIds& ids) {
  return {{
      {WC_STATIC, 0xFFFF, u"&Input words:", 0, {10, 12, 110, 30}},
      {WC_EDIT, ids.genericInputWords, u"0", kit::pages::kNumberEdit, {120, 10, 180, 32}},
      {WC_STATIC, 0xFFFF, u"&Output words:", 0, {10, 42, 110, 60}},
      {WC_EDIT, ids.genericOutputWords, u"0", kit::pages::kNumberEdit, {120, 40, 180, 62}},
      {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {30, 76, 100, 98}},
      {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {110, 76, 180, 98}},
  }};
}

}  // namespace nx::ab_pccc::pages
