// Template and control IDs of the step dialogs. Control IDs are shared: each template holds
// only those of its own controls.
#pragma once

#include "platform/win/types.h"

namespace nx::txnedit::steps::ids {

// Controls every dialog (but Comment) has, and the selectors.
inline constexpr UINT kDescription = 1002;
// Buffer selectors: the option of buffer kind k is kBufferOption + k (second selector:
// kSecondBufferOption + k), then the scratch and global number edits and their spins.
inline constexpr UINT kBufferOption = 1010;
inline constexpr UINT kScratchNumber = 1020;
inline constexpr UINT kScratchSpin = 1021;
inline constexpr UINT kGlobalNumber = 1022;
inline constexpr UINT kGlobalSpin = 1023;
inline constexpr UINT kSecondBufferOption = 1030;
inline constexpr UINT kSecondScratchNumber = 1040;
inline constexpr UINT kSecondScratchSpin = 1041;
inline constexpr UINT kSecondGlobalNumber = 1042;
inline constexpr UINT kSecondGlobalSpin = 1043;
// Action selector.
inline constexpr UINT kTrueAction = 1050;
inline constexpr UINT kTrueActionProperties = 1051;
inline constexpr UINT kFalseAction = 1052;
inline constexpr UINT kFalseActionProperties = 1053;
// Data format selector.
inline constexpr UINT kFormat = 1060;
inline constexpr UINT kFormatProperties = 1061;
// Character picker and the character lists of Read Response and Handle Escape Characters.
inline constexpr UINT kCharacter = 1070;
inline constexpr UINT kAsciiList = 1071;
inline constexpr UINT kAddCharacter = 1072;
inline constexpr UINT kRemoveCharacter = 1073;
inline constexpr UINT kChosenList = 1074;

// The dialogs' own controls.
inline constexpr UINT kValue = 1100;         // a value, label or message edit
inline constexpr UINT kStringFormat = 1101;  // string format list
inline constexpr UINT kCheckSumType = 1102;
inline constexpr UINT kStart = 1103;
inline constexpr UINT kStartSpin = 1104;
inline constexpr UINT kEnd = 1105;
inline constexpr UINT kEndSpin = 1106;
inline constexpr UINT kResultOffset = 1107;
inline constexpr UINT kResultOffsetSpin = 1108;
inline constexpr UINT kBlockCounter = 1109;
inline constexpr UINT kCount = 1110;  // a number of bytes, bits or a counter value
inline constexpr UINT kCountSpin = 1111;
inline constexpr UINT kPosition = 1112;
inline constexpr UINT kPositionSpin = 1113;
inline constexpr UINT kBitPosition = 1114;
inline constexpr UINT kBitPositionSpin = 1115;
inline constexpr UINT kSecondPosition = 1116;
inline constexpr UINT kFlag = 1117;  // a dialog's check box
inline constexpr UINT kSecondFlag = 1118;
inline constexpr UINT kChoice = 1119;  // a dialog's own drop-down list
inline constexpr UINT kSecondChoice = 1120;
inline constexpr UINT kOptionA = 1121;  // a dialog's own two options
inline constexpr UINT kOptionB = 1122;
inline constexpr UINT kWriteBuffer = 1123;  // Write Data's three destinations
inline constexpr UINT kScratchBuffer = 1124;
inline constexpr UINT kGlobalBuffer = 1125;
inline constexpr UINT kStringLength = 1126;
inline constexpr UINT kTrailingBytes = 1127;
inline constexpr UINT kGroupFirst = 1130;  // Read Response's three group boxes

// Dialog templates, by step kind.
inline constexpr UINT kGoToDialog = 205;
inline constexpr UINT kLabelDialog = 207;
inline constexpr UINT kLogEventDialog = 206;
inline constexpr UINT kReadResponseDialog = 147;
inline constexpr UINT kTestCharacterDialog = 186;
inline constexpr UINT kTestCheckSumDialog = 187;
inline constexpr UINT kTestDeviceIdDialog = 188;
inline constexpr UINT kUpdateTagDialog = 148;
inline constexpr UINT kWriteCharacterDialog = 141;
inline constexpr UINT kWriteCheckSumDialog = 184;
inline constexpr UINT kWriteDataDialog = 222;
inline constexpr UINT kWriteDeviceIdDialog = 185;
inline constexpr UINT kWriteStringDialog = 145;
inline constexpr UINT kPauseDialog = 208;
inline constexpr UINT kCopyBufferDialog = 209;
inline constexpr UINT kModifyByteDialog = 210;
inline constexpr UINT kSeekCharacterDialog = 223;
inline constexpr UINT kMoveBufferPointerDialog = 224;
inline constexpr UINT kTestStringDialog = 227;
inline constexpr UINT kControlSerialLineDialog = 229;
inline constexpr UINT kTestBitWithinByteDialog = 232;
inline constexpr UINT kSetEventCounterDialog = 233;
inline constexpr UINT kWriteEventCounterDialog = 234;
inline constexpr UINT kHandleEscapeCharactersDialog = 236;
inline constexpr UINT kCommentDialog = 237;
inline constexpr UINT kFunctionBlockDialog = 252;
inline constexpr UINT kTestFrameLengthDialog = 258;
inline constexpr UINT kCompareBufferDialog = 259;

}  // namespace nx::txnedit::steps::ids
