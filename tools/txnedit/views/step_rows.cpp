/*
 * Turns a step into the texts of its row in the step list and maps between insert commands, step
 * kinds and names. One table, kKinds, answers the lookups by command and by kind. For the value
 * column StepValueText lets RawValueText choose a text by kind and then replaces an empty result;
 * StepCommandText takes that finished value as input, so the value has to be made first. Byte
 * positions are stored from 0, and most are shown from 1.
 */
#include "tools/txnedit/views/step_rows.h"

#include <array>

#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txnedit {
namespace {

using namespace nx::txn;

// The array size is written out: a new kind needs 38 raised too, and a size larger than the list
// would leave zeroed entries with a null name. The kinds marked false are the same ten that
// RawValueText answers with "N/A", as they have no settings to edit or show; a kind that gains a
// dialog has to change in both places.
constexpr std::array<StepKindEntry, 38> kKinds{{
    {32822, kStepClearRxBuffer, u"Clear RX Buffer", false},
    {32824, kStepDeactivateTag, u"Deactivate Tag", false},
    {32825, kStepEnd, u"End", false},
    {32826, kStepGoTo, u"Go To", true},
    {32829, kStepInvalidateTag, u"Invalidate Tag", false},
    {32827, kStepLabel, u"Label", true},
    {32830, kStepLogEvent, u"Log Event", true},
    {32831, kStepReadResponse, u"Read Response", true},
    {32819, kStepTestCharacter, u"Test Character", true},
    {32817, kStepTestCheckSum, u"Test Check Sum", true},
    {32816, kStepTestDeviceId, u"Test Device ID", true},
    {32812, kStepTransmit, u"Transmit", false},
    {32814, kStepUpdateTag, u"Update Tag", true},
    {32808, kStepWriteCharacter, u"Write Character", true},
    {32811, kStepWriteCheckSum, u"Write Check Sum", true},
    {32810, kStepWriteData, u"Write Data", true},
    {32807, kStepWriteDeviceId, u"Write Device ID", true},
    {32809, kStepWriteString, u"Write String", true},
    {32832, kStepPause, u"Pause", true},
    {32833, kStepCopyBuffer, u"Copy Buffer", true},
    {32834, kStepModifyByte, u"Modify Byte", true},
    {32836, kStepClearTxBuffer, u"Clear TX Buffer", false},
    {32837, kStepClosePort, u"Close Port", false},
    {32838, kStepSeekCharacter, u"Seek Character", true},
    {32839, kStepMoveBufferPointer, u"Move Buffer Pointer", true},
    {32840, kStepTestString, u"Test String", true},
    {32841, kStepControlSerialLine, u"Control Serial Line", true},
    {32843, kStepTestBitWithinByte, u"Test Bit Within Byte", true},
    {32842, kStepSetEventCounter, u"Set Event Counter", true},
    {32844, kStepWriteEventCounter, u"Write Event Counter", true},
    {32845, kStepHandleEscapeCharacters, u"Handle Escape Characters", true},
    {32846, kStepComment, u"Comment", true},
    {32848, kStepFunctionBlock, u"Function Block", true},
    {32868, kStepTestFrameLength, u"Test Frame Length", true},
    {32869, kStepCompareBuffer, u"Compare Buffer", true},
    {32870, kStepCacheWriteValue, u"Cache Write Value", false},
    {32871, kStepClearRollingBuffer, u"Clear Rolling Buffer", false},
    {32872, kStepTransmitByte, u"Transmit Byte", false},
}};

// The format must hold exactly one conversion that takes the value.
CString Number(const WCHAR* format, long value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Takes a 0-based start and a count and shows 1-based positions with both ends included: start 4
// and count 3 give "5 - 7". The end needs no extra 1, since start + count is already the 1-based
// number of the last byte.
CString Range(DWORD start, DWORD count) {
  CString text;
  text.Format(u"%d - %d", static_cast<long>(start) + 1, static_cast<long>(start + count));
  return text;
}

// Each byte as " 0x%02X", the last without the comma the others carry.
CString ByteList(const std::vector<BYTE>& bytes, bool commas) {
  // The bytes 02 and 03 give " 0x02, 0x03" with commas and " 0x02 0x03" without. The leading space
  // belongs to each byte, so callers put none before the list; no bytes give an empty text.
  CString text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text.AppendFormat(commas && i + 1 < bytes.size() ? u" 0x%02X," : u" 0x%02X", static_cast<unsigned>(bytes[i]));
  }
  return text;
}

// The format of the tag whose write transaction holds the step; empty elsewhere.
CString OwnerFormatName(CTxnTransaction& transaction) {
  CTableObj* owner = transaction.GetParent();
  // The type has to be tested before the cast to CTxnTag below. A transaction without an owner, or
  // owned by something other than a tag, has no single format, and the empty text then appears as
  // "Undefined".
  if (owner == nullptr || owner->GetType() != kTypeTag) return {};
  return GetFormatName(static_cast<CTxnTag*>(owner)->GetDataFormat().GetFormat());
}

// The frame type decides which of the step's fields counts; the others are ignored. Stop
// characters 0D and 0A, for example, give "Stop after: 0x0D 0x0A".
CString ReadResponseText(const CTxnReadResponseCmd& step) {
  switch (step.frameType) {
    case 0:
      return Number(u"Stop after %d bytes", static_cast<long>(step.numberOfBytes));
    case 1:
      return CString(u"Stop after:") + ByteList(step.stopCharacters, false);
    case 2:
      return Number(u"Read data length from frame position: %d", static_cast<long>(step.lengthFieldPosition) + 1);
    default:
      return u"N/A";
  }
}

// The kind is the only guide to the step's class: each static_cast below is valid only because a
// step of that kind is an object of that class. A new case has to pair the two correctly, as
// neither the compiler nor the program checks it. An empty result means that nothing is set yet,
// and StepValueText words it.
CString RawValueText(CTxnCommand& step, CTxnTransaction& transaction) {
  switch (step.GetKind()) {
    case kStepClearRxBuffer:
    case kStepDeactivateTag:
    case kStepEnd:
    case kStepInvalidateTag:
    case kStepTransmit:
    case kStepClearTxBuffer:
    case kStepClosePort:
    case kStepCacheWriteValue:
    case kStepClearRollingBuffer:
    case kStepTransmitByte:
      return u"N/A";
    case kStepGoTo:
      return static_cast<CTxnGoToCmd&>(step).text;
    case kStepLabel:
      return static_cast<CTxnLabelCmd&>(step).text;
    case kStepComment:
      return static_cast<CTxnCommentCmd&>(step).text;
    case kStepLogEvent:
      return static_cast<CTxnLogEventCmd&>(step).message;
    case kStepReadResponse:
      return ReadResponseText(static_cast<CTxnReadResponseCmd&>(step));
    case kStepTestCharacter:
      return GetCharacterText(static_cast<CTxnTestCharacterCmd&>(step).testValue);
    case kStepTestCheckSum:
      return GetCheckSumName(static_cast<CTxnTestCheckSumCmd&>(step).checksumKind);
    case kStepWriteCheckSum:
      return GetCheckSumName(static_cast<CTxnWriteCheckSumCmd&>(step).checksumKind);
    case kStepTestDeviceId:
      return GetFormatName(static_cast<CTxnTestDeviceIdCmd&>(step).format.GetFormat());
    case kStepWriteDeviceId:
      return GetFormatName(static_cast<CTxnWriteDeviceIdCmd&>(step).format.GetFormat());
    case kStepWriteEventCounter:
      return GetFormatName(static_cast<CTxnWriteEventCounterCmd&>(step).format.GetFormat());
    case kStepUpdateTag:
      return static_cast<CTxnUpdateTagCmd&>(step).tagName;
    case kStepWriteCharacter:
      return GetCharacterText(static_cast<CTxnWriteCharacterCmd&>(step).character);
    case kStepWriteData:
      // The step itself holds no format. It is taken from the tag that owns the transaction, which
      // is why the transaction is passed along with the step.
      return OwnerFormatName(transaction);
    case kStepWriteString:
      return static_cast<CTxnWriteStringCmd&>(step).GetString();
    case kStepPause:
      return Number(u"%d ms", static_cast<long>(static_cast<CTxnPauseCmd&>(step).milliseconds));
    case kStepCopyBuffer: {
      const auto& copy = static_cast<CTxnCopyBufferCmd&>(step);
      // With copyToEnd set the byte count is ignored: a start byte of 4 gives "5 - end of data".
      if (copy.copyToEnd == 0) return Range(copy.startByte, copy.byteCount);
      CString text;
      text.Format(u"%d - %s", static_cast<long>(copy.startByte) + 1, u"end of data");
      return text;
    }
    case kStepModifyByte:
      return Number(u"%d", static_cast<long>(static_cast<CTxnModifyByteCmd&>(step).bytePosition) + 1);
    case kStepSeekCharacter:
      return GetCharacterText(static_cast<CTxnSeekCharacterCmd&>(step).character);
    case kStepMoveBufferPointer: {
      const auto& move = static_cast<CTxnMoveBufferPointerCmd&>(step);
      return Number(move.relative != 0 ? u"%d bytes relative" : u"Frame position: %d", move.numberOfBytes);
    }
    case kStepTestString:
      return static_cast<CTxnTestStringCmd&>(step).testValue;
    case kStepControlSerialLine: {
      const auto& line = static_cast<CTxnControlSerialLineCmd&>(step);
      if (line.line == 0) return line.assert != 0 ? u"Assert DTR" : u"De-Assert DTR";
      return line.assert != 0 ? u"Assert RTS" : u"De-Assert RTS";
    }
    case kStepTestBitWithinByte:
      return Number(u"%d", static_cast<CTxnTestBitWithinByteCmd&>(step).testValue);
    case kStepSetEventCounter:
      return Number(u"Set event counter to %d", static_cast<CTxnSetEventCounterCmd&>(step).value);
    case kStepHandleEscapeCharacters: {
      const auto& escape = static_cast<CTxnHandleEscapeCharactersCmd&>(step);
      CString text;
      // Start and end are shown as stored, without the 1 added to positions elsewhere.
      text.Format(u"Handle Control Characters ('%s') from byte %d to byte %d from end.  ",
                  ByteList(escape.escapeCharacters, true), static_cast<long>(escape.start),
                  static_cast<long>(escape.end));
      return text;
    }
    case kStepFunctionBlock:
      return static_cast<CTxnFunctionBlockCmd&>(step).functionBlockName;
    case kStepTestFrameLength:
      return Number(u"%d", static_cast<long>(static_cast<CTxnTestFrameLengthCmd&>(step).expectedLength));
    case kStepCompareBuffer: {
      const auto& compare = static_cast<CTxnCompareBufferCmd&>(step);
      // Both ranges share one length: starts 0 and 8 with a count of 4 give "1 - 4, 9 - 12".
      return Range(compare.aStartByte, compare.byteCount) + u", " + Range(compare.bStartByte, compare.byteCount);
    }
    default:
      // Reached by a kind without a case above; its row then reads "Undefined".
      return {};
  }
}

}  // namespace

std::span<const StepKindEntry> StepKinds() { return kKinds; }

const StepKindEntry* StepKindOfCommand(UINT command) {
  for (const StepKindEntry& entry : kKinds) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

// A kind outside the table gives null, so callers have to test the result before they use the name
// or the dialog flag.
const StepKindEntry* StepKindOf(unsigned kind) {
  for (const StepKindEntry& entry : kKinds) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

CString StepNumberText(int row) { return Number(u"%6d", row + 1); }

CString StepValueText(CTxnCommand& step, CTxnTransaction& transaction) {
  CString text = RawValueText(step, transaction);
  // A blank comment keeps its empty text, because StepCommandText recognises it by that and leaves
  // the Command column blank as well.
  if (text.IsEmpty() && step.GetKind() != kStepComment) text = u"Undefined";
  return text;
}

// The value must come from StepValueText for the same step.
CString StepCommandText(CTxnCommand& step, const CString& value) {
  const StepKindEntry* entry = StepKindOf(step.GetKind());
  if (entry == nullptr) return {};
  if (step.GetKind() == kStepComment && value.IsEmpty()) return {};
  return entry->name;
}

}  // namespace nx::txnedit
