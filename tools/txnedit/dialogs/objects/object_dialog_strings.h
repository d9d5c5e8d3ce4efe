// IDs of the texts of the object, format and buffer dialogs (object_dialog_strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::txnedit::strings {

inline constexpr UINT kEnterName = 10000;     // "Please enter a name."
inline constexpr UINT kNameStart = 10001;     // "Names must start with a letter or digit."
inline constexpr UINT kTagNameTaken = 10002;  // "A tag with the specified name already exists ..."
inline constexpr UINT kGroupNameTaken = 10003;
inline constexpr UINT kBlockNameTaken = 10004;
inline constexpr UINT kDataLengthZero = 10005;      // "Data length must be greater than zero."
inline constexpr UINT kGroupBlockSameName = 10006;  // "Tag groups and blocks at same level must not have same name."
inline constexpr UINT kNoItemSelected = 10029;      // "No item selected."
inline constexpr UINT kKeyIncomplete = 10030;       // "Warning, not all key characters defined! ..."
inline constexpr UINT kDuplicateKey = 10031;        // "Duplicate keys are not allowed."
inline constexpr UINT kKeyFull = 10032;             // "Cannot add another key character."
inline constexpr UINT kDuplicateFormatItem = 10037;
inline constexpr UINT kTooManyDigits = 10041;
inline constexpr UINT kHexStringOdd = 10047;
inline constexpr UINT kLastBitTooHigh = 10049;
inline constexpr UINT kAlternatingOdd = 10051;
inline constexpr UINT kFunctionBlockNameTaken = 10062;
inline constexpr UINT kNibblesOdd = 10063;
inline constexpr UINT kNotAscii = 10067;        // "-- Cannot display as ASCII string. Edit in Hex mode. --"
inline constexpr UINT kHexMalformed = 10068;    // "Please correct format of hex data and retry save."
inline constexpr UINT kNotFourFold = 10074;     // "String length must be a multiple of four."
inline constexpr UINT kLoseWrite = 20004;       // "By selecting "Read Only", you will lose ..."
inline constexpr UINT kCharacterCount = 20012;  // "Warning, make sure previously defined tag format ..."
inline constexpr UINT kSaveBuffer = 20021;      // "Do you want to save changes to last buffer selection?"

}  // namespace nx::txnedit::strings
