// The controls of the ODBC client drivers' channel pages, which each driver registers under
// its own dialog IDs (page_templates.cpp of the driver).
#pragma once

#include "drivers/dbsim/odbc_common/pages/channel_page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace nx::odbc_common::pages {

// The tables below are laid out for this size: with top at 110 the source fields end at 224,
// inside the height of 240.
inline constexpr SIZE kChannelPageSize{340, 240};
// The wizard pages' picture, beside their explanation and above their fields.
inline constexpr WORD kChannelLabel = 0xFFFF;

// Four rows, 30 units apart from top on; the button row ends at top + 114. This is a macro because
// the list is spliced into two initializers at different heights, and it has no trailing comma, so
// its user adds one. Each label stands right before its field because a label's access key goes to
// the next control that can take the focus, so new controls must not come between them.
#define ODBC_SOURCE_CONTROLS(top)                                                                                 \
  nx::ui::ControlTemplate{WC_STATIC, kChannelLabel, u"&Data source:", 0, {10, top, 110, top + 18}},               \
      nx::ui::ControlTemplate{                                                                                    \
          WC_COMBOBOX, kSourceList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {116, top, 330, top + 22}},               \
      nx::ui::ControlTemplate{WC_STATIC, kChannelLabel, u"&User name:", 0, {10, top + 30, 110, top + 48}},        \
      nx::ui::ControlTemplate{                                                                                    \
          WC_EDIT, kUserEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {116, top + 30, 330, top + 52}},      \
      nx::ui::ControlTemplate{WC_STATIC, kChannelLabel, u"&Password:", 0, {10, top + 60, 110, top + 78}},         \
      nx::ui::ControlTemplate{WC_EDIT,                                                                            \
                              kPasswordEdit,                                                                      \
                              u"",                                                                                \
                              ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP | WS_BORDER,                              \
                              {116, top + 60, 330, top + 82}},                                                    \
      nx::ui::ControlTemplate {                                                                                   \
    WC_BUTTON, kConfigureButton, u"&Configure DSN", BS_PUSHBUTTON | WS_TABSTOP, { 116, top + 90, 230, top + 114 } \
  }

// One row, 22 units high. The spin control starts at 176, where the edit field ends, so the two
// look like one. ES_NUMBER limits typing to digits, while the range itself is checked in the
// page's data exchange.
#define ODBC_TIMEOUT_CONTROLS(top)                                                                    \
  nx::ui::ControlTemplate{WC_STATIC, kChannelLabel, u"&Login timeout:", 0, {10, top, 110, top + 18}}, \
      nx::ui::ControlTemplate{                                                                        \
          WC_EDIT, kTimeoutEdit, u"", ES_NUMBER | WS_TABSTOP | WS_BORDER, {116, top, 176, top + 22}}, \
      nx::ui::ControlTemplate{UPDOWN_CLASS, kTimeoutSpin, u"", 0, {176, top, 192, top + 22}},         \
      nx::ui::ControlTemplate {                                                                       \
    WC_STATIC, kChannelLabel, u"seconds", 0, { 198, top, 300, top + 18 }                              \
  }

// The picture and the explanation both end at 100, which leaves room for the fields from 110 on.
// The explanation quotes the button's caption, so the two must change together.
inline constexpr nx::ui::ControlTemplate kSourceWizardControls[] = {
    nx::ui::ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}},
    nx::ui::ControlTemplate{
        WC_STATIC,
        kChannelLabel,
        u"Select the ODBC data source this channel will represent.  If required, enter the username and "
        u"password to access this data source.\n\nIf you need to create or modify a data source click "
        u"the \"Configure DSN\" button to invoke the ODBC Data Source Administrator.",
        0,
        {84, 10, 330, 100}},
    ODBC_SOURCE_CONTROLS(110)};

// The range in this text repeats kMinLoginTimeout and kMaxLoginTimeout by hand and must be changed
// with them.
inline constexpr nx::ui::ControlTemplate kTimeoutWizardControls[] = {
    nx::ui::ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}},
    nx::ui::ControlTemplate{WC_STATIC,
                            kChannelLabel,
                            u"Set how long we should wait for a connection to a data source before timing out.\n\nThe "
                            u"timeout range is 1 to 99999 seconds.",
                            0,
                            {84, 10, 330, 100}},
    ODBC_TIMEOUT_CONTROLS(110)};

// The group box ends at 190 and encloses both groups: the source fields run from 24 to 138 (24 +
// 114) and the time-out row from 150 to 172 (150 + 22). Growing the first group by more than 12
// units would make them overlap.
inline constexpr nx::ui::ControlTemplate kSheetControls[] = {
    nx::ui::ControlTemplate{WC_BUTTON, kChannelLabel, u"Data Source Selection", BS_GROUPBOX, {4, 4, 336, 190}},
    ODBC_SOURCE_CONTROLS(24), ODBC_TIMEOUT_CONTROLS(150)};

#undef ODBC_SOURCE_CONTROLS
#undef ODBC_TIMEOUT_CONTROLS

}  // namespace nx::odbc_common::pages
