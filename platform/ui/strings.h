// This library's own texts (the data exchange messages, the property sheet's buttons),
// kept in its string table.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace nx::ui {

inline constexpr UINT kTextEnterInteger = 0xF110;
inline constexpr UINT kTextEnterNumber = 0xF111;
inline constexpr UINT kTextIntegerRange = 0xF112;
inline constexpr UINT kTextNumberRange = 0xF113;
inline constexpr UINT kTextTooManyChars = 0xF114;
inline constexpr UINT kTextEnterPositiveInteger = 0xF116;
inline constexpr UINT kTextOk = 0xF120;
inline constexpr UINT kTextCancel = 0xF121;
inline constexpr UINT kTextApply = 0xF122;
inline constexpr UINT kTextHelp = 0xF123;
inline constexpr UINT kTextBack = 0xF124;
inline constexpr UINT kTextNext = 0xF125;
inline constexpr UINT kTextFinish = 0xF126;
inline constexpr UINT kTextClose = 0xF127;

// The text of `id` in this library's table, with "%1" and "%2" replaced by the arguments.
std::u16string LibraryText(UINT id, std::u16string_view first = {}, std::u16string_view second = {});

}  // namespace nx::ui
