// The dialog templates of the DirectLOGIC drivers' tag import page at a driver's IDs; the
// driver's module registers TagImportTemplates<ids>::kTemplates among its own.
#pragma once

#include "drivers/adkoyo/common/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::adkoyo::pages {

inline constexpr SIZE kPageSize{340, 240};
inline constexpr WORD kLabel = 0xFFFF;
inline constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;

template <const TagImportPageIds& Ids>
struct TagImportTemplates {
  static constexpr nx::ui::ControlTemplate kWizardControls[] = {
      {WC_STATIC,
       kLabel,
       u"Set the location of the tag import file to be used in tag database creation.  Select whether "
       u"descriptions should be displayed if provided.",
       0,
       {10, 10, 330, 46}},
      {WC_STATIC, kLabel, u"Tag Import File:", 0, {10, 56, 330, 74}},
      {WC_EDIT, Ids.fileEdit, u"", kEditStyle, {10, 76, 300, 98}},
      {WC_BUTTON, Ids.browseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, 76, 330, 98}},
      {WC_BUTTON, Ids.descriptionsCheck, u"Display Descriptions?", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 108, 330, 126}},
  };
  static constexpr nx::ui::ControlTemplate kSheetControls[] = {
      {WC_STATIC, kLabel, u"Tag Import File:", 0, {10, 10, 330, 28}},
      {WC_EDIT, Ids.fileEdit, u"", kEditStyle, {10, 30, 300, 52}},
      {WC_BUTTON, Ids.browseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, 30, 330, 52}},
      {WC_BUTTON, Ids.descriptionsCheck, u"Display Descriptions?", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 62, 330, 80}},
  };
  static constexpr nx::ui::DialogTemplate kTemplates[] = {
      {Ids.wizard, u"New Device - Tag Import Settings", kPageSize, kWizardControls},
      {Ids.sheet, u"Tag Import Settings", kPageSize, kSheetControls},
  };
};

}  // namespace nx::adkoyo::pages
