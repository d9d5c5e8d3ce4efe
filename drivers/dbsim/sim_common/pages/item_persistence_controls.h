// The controls of the item persistence page, shared by the drivers' templates: their IDs,
// and the pieces each driver's wizard and property templates are made of.
#pragma once

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/win/types.h"

namespace nx::dbsim {

inline constexpr UINT kPersistenceEnableBox = 1000;
inline constexpr UINT kPersistenceFileEdit = 1001;
inline constexpr UINT kPersistenceBrowseButton = 1002;
inline constexpr UINT kPersistenceBitmap = 1190;
inline constexpr DWORD kItemPersistenceHelp = 2000;
inline constexpr int kMaxPersistenceFileChars = 260;

inline constexpr SIZE kPersistencePageSize{340, 240};

inline constexpr nx::ui::ControlTemplate kPersistenceEnableControl{
    WC_BUTTON, kPersistenceEnableBox, u"&Enable item persistence", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 330, 28}};
inline constexpr nx::ui::ControlTemplate kPersistenceFileLabel{
    WC_STATIC, 0xFFFF, u"Item persistence data &file:", 0, {10, 40, 330, 58}};
inline constexpr nx::ui::ControlTemplate kPersistenceFileControl{
    WC_EDIT, kPersistenceFileEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {10, 62, 260, 84}};
inline constexpr nx::ui::ControlTemplate kPersistenceBrowseControl{
    WC_BUTTON, kPersistenceBrowseButton, u"Browse", BS_PUSHBUTTON | WS_TABSTOP, {266, 62, 330, 84}};
inline constexpr nx::ui::ControlTemplate kPersistenceBitmapControl{
    WC_STATIC, kPersistenceBitmap, u"", 0, {10, 96, 74, 224}};

// The wizard's explanation beside the bitmap.
constexpr nx::ui::ControlTemplate PersistenceExplanation(const WCHAR* text) {
  return {WC_STATIC, 0xFFFF, text, 0, {84, 96, 330, 224}};
}

}  // namespace nx::dbsim
