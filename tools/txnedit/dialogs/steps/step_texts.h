// The texts the step dialogs show: the editor's refusals and the fixed list entries.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::txnedit::steps {

namespace texts {
inline constexpr UINT kEnterLabel = 10007;             // "Please enter a label."
inline constexpr UINT kEnterEventMessage = 10008;      // "Please enter an event message."
inline constexpr UINT kEnterString = 10009;            // "Please enter a string."
inline constexpr UINT kNonZeroBytes = 10027;           // "Must enter a non-zero number of bytes."
inline constexpr UINT kEnterStopCharacters = 10028;    // "Must enter stop characters."
inline constexpr UINT kNoItemSelected = 10029;         // "No item selected."
inline constexpr UINT kDuplicateLabel = 10040;         // "Cannot have duplicate labels in a transaction."
inline constexpr UINT kSelectDestination = 10045;      // "Select a data destination buffer."
inline constexpr UINT kRangeExceedsBuffer = 10048;     // "Range exceeds source buffer size of %d bytes."
inline constexpr UINT kEnterEscapeCharacter = 10053;   // "Must enter escape control character."
inline constexpr UINT kTooManyEscapes = 10057;         // "Only %d escape characters can be handled per command."
inline constexpr UINT kSameSourceDestination = 10064;  // "Source and destination buffers cannot be the same."
inline constexpr UINT kEvenCharacters = 10069;         // "String must be even number of characters."
inline constexpr UINT kOnlyHexCharacters = 10070;      // "Only hex characters ('0'-'9' and 'A'-'F') allowed ..."
inline constexpr UINT kSameCompareBuffers = 10071;     // "Buffer A and Buffer B cannot be the same buffer"
inline constexpr UINT kMultipleOfFour = 10074;         // "String length must be a multiple of four."
inline constexpr UINT kPacked6BitCharacters = 10075;   // "String must consist of characters supported in ..."
inline constexpr UINT kFrameTypeFirst = 5065;          // "Frame has known length", then 5066, 5067
inline constexpr UINT kEventTypeFirst = 5100;          // "Information", "Warning", "Error"
}  // namespace texts

// The text of one of the editor's string IDs (the placeholder when there is none).
CString LoadEditorText(UINT id);

}  // namespace nx::txnedit::steps
