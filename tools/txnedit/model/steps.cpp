// The stored form of every step kind's own part, both ways, and the step factory.
#include "tools/txnedit/model/steps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tools/txnedit/model/record_io.h"
#include "tools/txnedit/model/step_factory.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txn {
namespace {

// Profile files before version 2 numbered the checksum kinds from 2 on one lower.
void CorrectOldChecksumKind(RecordIo& io, DWORD& kind) {
  // Stored kinds 0 and 1 stay, while 2 becomes 3 and 5 becomes 6. The test uses the version of the
  // profile file, not of the step record, so a record read outside a ProfileFileVersionScope,
  // where the current version applies, is left alone.
  if (io.Reading() && ProfileFileVersionBeingRead() < 2 && kind >= 2) ++kind;
}

// Returns the number of bytes copied, not the number held, so a result equal to the capacity may
// mean that the rest was cut off.
std::size_t CopyOut(const std::vector<BYTE>& bytes, BYTE* buffer, std::size_t capacity) {
  const std::size_t n = std::min(bytes.size(), capacity);
  if (n != 0) std::memcpy(buffer, bytes.data(), n);
  return n;
}

// The four flags arrived in four successive record versions. With firstVersion 4, a version 5
// record holds unicode and alternatingByte, and the other two keep their defaults.
void TransferCoding(RecordIo& io, TextCoding& coding, unsigned firstVersion) {
  if (io.Since(firstVersion)) io.Field(coding.unicode);
  if (io.Since(firstVersion + 1)) io.Field(coding.alternatingByte);
  if (io.Since(firstVersion + 2)) io.Field(coding.hexFromNibbles);
  if (io.Since(firstVersion + 3)) io.Field(coding.packed6Bit);
}

// The new step belongs to the caller, who has to delete it.
template <class T>
CTxnCommand* MakeStep() {
  return new T;
}
// The cast is not checked at run time, so the step passed in really has to be a T; picking the
// factory by the step's own kind ensures that as long as the table order matches the kinds.
template <class T>
CTxnCommand* CopyStep(const CTxnCommand& step) {
  return new T(static_cast<const T&>(step));
}
template <class T>
constexpr StepFactory FactoryOf() {
  return {&MakeStep<T>, &CopyStep<T>};
}

// In kind order, 1 to 39.
constexpr std::array<StepFactory, kLastStepKind> kFactories{
    FactoryOf<CTxnClearRxBufferCmd>(),
    FactoryOf<CTxnContinueCmd>(),
    FactoryOf<CTxnDeactivateTagCmd>(),
    FactoryOf<CTxnEndCmd>(),
    FactoryOf<CTxnGoToCmd>(),
    FactoryOf<CTxnInvalidateTagCmd>(),
    FactoryOf<CTxnLabelCmd>(),
    FactoryOf<CTxnLogEventCmd>(),
    FactoryOf<CTxnReadResponseCmd>(),
    FactoryOf<CTxnTestCharacterCmd>(),
    FactoryOf<CTxnTestCheckSumCmd>(),
    FactoryOf<CTxnTestDeviceIdCmd>(),
    FactoryOf<CTxnTransmitCmd>(),
    FactoryOf<CTxnUpdateTagCmd>(),
    FactoryOf<CTxnWriteCharacterCmd>(),
    FactoryOf<CTxnWriteCheckSumCmd>(),
    FactoryOf<CTxnWriteDataCmd>(),
    FactoryOf<CTxnWriteDeviceIdCmd>(),
    FactoryOf<CTxnWriteStringCmd>(),
    FactoryOf<CTxnPauseCmd>(),
    FactoryOf<CTxnCopyBufferCmd>(),
    FactoryOf<CTxnModifyByteCmd>(),
    FactoryOf<CTxnClearTxBufferCmd>(),
    FactoryOf<CTxnClosePortCmd>(),
    FactoryOf<CTxnSeekCharacterCmd>(),
    FactoryOf<CTxnMoveBufferPointerCmd>(),
    FactoryOf<CTxnTestStringCmd>(),
    FactoryOf<CTxnControlSerialLineCmd>(),
    FactoryOf<CTxnTestBitWithinByteCmd>(),
    FactoryOf<CTxnSetEventCounterCmd>(),
    FactoryOf<CTxnWriteEventCounterCmd>(),
    FactoryOf<CTxnHandleEscapeCharactersCmd>(),
    FactoryOf<CTxnCommentCmd>(),
    FactoryOf<CTxnFunctionBlockCmd>(),
    FactoryOf<CTxnTestFrameLengthCmd>(),
    FactoryOf<CTxnCompareBufferCmd>(),
    FactoryOf<CTxnCacheWriteValueCmd>(),
    FactoryOf<CTxnClearRollingBufferCmd>(),
    FactoryOf<CTxnTransmitByteCmd>(),
};

}  // namespace

// Kinds start at 1 and the array at 0, so kind 1 takes index 0 and kind 39 index 38. The caller
// must have checked the range.
const StepFactory& StepFactoryOf(unsigned kind) { return kFactories[kind - 1]; }

template <unsigned Kind>
void CTxnTextCmd<Kind>::TransferOwn(RecordIo& io) {
  io.Text(text);
}
// The member template is defined in a source file, so each kind that uses it has to be
// instantiated here for other sources to link. A new text-only kind needs its own line.
template class CTxnTextCmd<kStepGoTo>;
template class CTxnTextCmd<kStepLabel>;
template class CTxnTextCmd<kStepComment>;

void CTxnLogEventCmd::TransferOwn(RecordIo& io) {
  io.Text(message);
  io.Field(eventType);
}

std::size_t CTxnReadResponseCmd::GetStopCharacters(BYTE* buffer, std::size_t capacity) const {
  return CopyOut(stopCharacters, buffer, capacity);
}

// Fields stay in stored order, with later additions at the end under a higher version. A version 2
// record ends after clearRxBeforeRead, and the length field settings keep their defaults.
void CTxnReadResponseCmd::TransferOwn(RecordIo& io) {
  io.Field(frameType);
  io.Field(numberOfBytes);
  io.Bytes(stopCharacters, kMaxBufferBytes);
  if (io.Since(1)) io.Field(logTimeoutErrors);
  if (io.Since(2)) io.Field(clearRxBeforeRead);
  if (io.Since(3)) {
    io.Field(lengthFieldPosition);
    io.Field(lengthFieldFormat);
    io.Field(dataStartPosition);
    io.Field(trailingBytes);
  }
  if (io.Since(4)) io.Field(lengthFieldStringLength);
}

void CTxnTestCharacterCmd::TransferOwn(RecordIo& io) {
  io.Field(testValue);
  io.Field(position);
  // Version 1 alone stored the buffer as a single flag, nonzero for the read buffer and 0 for the
  // write buffer. Version 0 stored no buffer, so the default stands.
  if (io.Only(1)) {
    DWORD fromReadBuffer = 0;
    io.Field(fromReadBuffer);
    buffer = BufferRef{fromReadBuffer != 0 ? kBufferRead : kBufferWrite};
  }
  if (io.Since(2)) {
    io.Field(buffer.kind);
    io.Field(buffer.scratchIndex);
  }
  if (io.Since(3)) io.Field(buffer.globalIndex);
  // The actions follow the step's own fields whatever the version, so a new versioned field has to
  // go before this call.
  TransferActions(io);
}

void CTxnTestCheckSumCmd::TransferOwn(RecordIo& io) {
  io.Field(checksumKind);
  // Corrected right after the field is read, so later code meets current numbers only. When
  // writing, the call changes nothing.
  CorrectOldChecksumKind(io, checksumKind);
  io.Field(start);
  io.Field(end);
  if (io.Since(1)) io.Field(resultOffset);
  // The format gets the file and the direction but not this record's version, so its stored form
  // does not depend on it.
  format.Transfer(io.File(), io.Reading());
  TransferActions(io);
}

void CTxnTestDeviceIdCmd::TransferOwn(RecordIo& io) {
  io.Field(startByte);
  format.Transfer(io.File(), io.Reading());
  TransferActions(io);
}

void CTxnUpdateTagCmd::TransferOwn(RecordIo& io) {
  io.Text(tagName);
  io.Field(dataStartByte);
  // Version 1 stored a flag and a scratch index where later versions store a buffer kind and the
  // index: a nonzero flag becomes the scratch buffer, 0 the read buffer.
  if (io.Only(1)) {
    DWORD fromScratch = 0;
    io.Field(fromScratch);
    source.kind = fromScratch != 0 ? kBufferScratch : kBufferRead;
    io.Field(source.scratchIndex);
  }
  if (io.Since(2)) {
    io.Field(source.kind);
    io.Field(source.scratchIndex);
  }
  if (io.Since(3)) io.Field(fromCurrentPointer);
  if (io.Since(4)) io.Field(source.globalIndex);
  // Version 5 alone carries this value. It has to be consumed, or whatever follows the step in the
  // file would be read four bytes too early.
  if (io.Only(5)) io.Unused<DWORD>();
}

void CTxnWriteCharacterCmd::TransferOwn(RecordIo& io) {
  io.Field(character);
  if (io.Since(1)) {
    io.Field(destination.kind);
    io.Field(destination.scratchIndex);
  }
  if (io.Since(2)) io.Field(destination.globalIndex);
}

void CTxnWriteCheckSumCmd::TransferOwn(RecordIo& io) {
  io.Field(checksumKind);
  CorrectOldChecksumKind(io, checksumKind);
  io.Field(start);
  io.Field(end);
  format.Transfer(io.File(), io.Reading());
}

// Unlike most steps, this one stores its destinations as separate flags with their own indexes,
// not as a buffer kind. A version 0 record has no fields of its own.
void CTxnWriteDataCmd::TransferOwn(RecordIo& io) {
  if (io.Since(1)) {
    io.Field(toWriteBuffer);
    io.Field(toScratchBuffer);
    io.Field(scratchIndex);
  }
  if (io.Since(2)) {
    io.Field(toGlobalBuffer);
    io.Field(globalIndex);
  }
  if (io.Only(3)) io.Unused<DWORD>();
}

void CTxnWriteDeviceIdCmd::TransferOwn(RecordIo& io) { format.Transfer(io.File(), io.Reading()); }

void CTxnWriteStringCmd::TransferOwn(RecordIo& io) {
  io.Bytes(bytes, kMaxBufferBytes);
  if (io.Since(1)) {
    io.Field(destination.kind);
    io.Field(destination.scratchIndex);
  }
  if (io.Since(2)) io.Field(destination.globalIndex);
  if (io.Only(3)) io.Unused<DWORD>();
  // Version 3 had one value that is dropped above, so the coding flags start at version 4 and run
  // to version 7.
  TransferCoding(io, coding, 4);
}

// Codes the text into bytes and records the coding used. If several are requested, the first of
// unicode, alternating byte, hex and packed 6-bit wins, and only its flag is set, so GetString
// knows how to turn the bytes back.
void CTxnWriteStringCmd::SetString(const CString& text, const TextCoding& requested) {
  bytes.clear();
  coding = {};
  const int n = text.GetLength();
  if (requested.unicode != 0) {
    coding.unicode = 1;
    for (int i = 0; i < n; ++i) {
      // Low byte first: the letter A, 0x0041, is stored as 41 00. The alternating coding below
      // stores it as 00 41 and drops the high byte.
      bytes.push_back(static_cast<BYTE>(text[i] & 0xFF));
      bytes.push_back(static_cast<BYTE>(text[i] >> 8));
    }
  } else if (requested.alternatingByte != 0) {
    coding.alternatingByte = 1;
    for (int i = 0; i < n; ++i) {
      bytes.push_back(0);
      bytes.push_back(static_cast<BYTE>(text[i] & 0xFF));
    }
  } else if (requested.hexFromNibbles != 0 || requested.packed6Bit != 0) {
    const bool hex = requested.hexFromNibbles != 0;
    (hex ? coding.hexFromNibbles : coding.packed6Bit) = 1;
    // The longest text whose coding still fits a frame, cut to the coding's multiple.
    const std::size_t limit = hex ? kMaxBufferBytes - 2 : kMaxBufferBytes - 4;
    // A text of 8192 units or more is cut to 8190 for hex, giving 4095 bytes, or to 8188 for
    // packed 6-bit, giving 6141. A shorter text is passed on whole.
    std::u16string units(text, static_cast<std::size_t>(n) < kMaxBufferBytes ? static_cast<std::size_t>(n) : limit);
    if (hex)
      for (WCHAR& c : units)
        if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - 0x20);
    // The conversion works in place: afterwards the front of units holds one byte value per unit.
    const bool coded =
        hex ? HexTextToBytes(units.data(), units.size()) : Packed6BitTextToBytes(units.data(), units.size());
    // A text that cannot be coded leaves the bytes empty with the coding flag set, and GetString
    // then returns an empty text.
    if (!coded) return;
    // Two hex digits make one byte and four 6-bit characters make three: 8 units give 4 bytes in
    // hex and 6 in packed form.
    const std::size_t produced = hex ? units.size() / 2 : units.size() / 4 * 3;
    for (std::size_t i = 0; i < produced; ++i) bytes.push_back(static_cast<BYTE>(units[i]));
  } else {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<BYTE>(text[i] & 0xFF));
  }
}

// Undoes SetString and tests the flags in the same order. Characters whose high byte was dropped
// there come back without it.
CString CTxnWriteStringCmd::GetString() const {
  std::u16string text;
  if (coding.unicode != 0) {
    // The loop bound skips an odd last byte, which has no high half.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8));
  } else if (coding.alternatingByte != 0) {
    // Starts at 1 and steps by 2 to pass over the zero bytes.
    for (std::size_t i = 1; i < bytes.size(); i += 2) text += static_cast<WCHAR>(bytes[i]);
  } else if (coding.hexFromNibbles != 0) {
    for (BYTE b : bytes) {
      WCHAR high = 0, low = 0;
      ByteToHexChars(b, high, low, false);
      text += high;
      text += low;
    }
  } else if (coding.packed6Bit != 0) {
    // Only full groups of three can be unpacked: of 7 bytes, 6 are used and make 8 characters.
    const std::size_t whole = bytes.size() / 3 * 3;
    std::u16string units(whole / 3 * 4, u'\0');
    // The bytes go to the front of a buffer already sized for the longer result, as the next call
    // expands them in place.
    for (std::size_t i = 0; i < whole; ++i) units[i] = bytes[i];
    BytesToPacked6BitText(units.data(), whole);
    text = units;
  } else {
    for (BYTE b : bytes) text += static_cast<WCHAR>(b);
  }
  // The length is passed explicitly, so a zero character inside the text does not end it.
  return CString(text.c_str(), static_cast<int>(text.size()));
}

void CTxnPauseCmd::TransferOwn(RecordIo& io) { io.Field(milliseconds); }

void CTxnCopyBufferCmd::TransferOwn(RecordIo& io) {
  io.Field(startByte);
  io.Field(byteCount);
  if (io.Since(1)) {
    io.Field(source.kind);
    io.Field(source.scratchIndex);
    io.Field(destination.kind);
    io.Field(destination.scratchIndex);
  }
  if (io.Since(2)) io.Field(copyToEnd);
  // Both global indexes came together in version 3, so they stand after copyToEnd and apart from
  // the buffers they belong to.
  if (io.Since(3)) {
    io.Field(source.globalIndex);
    io.Field(destination.globalIndex);
  }
}

void CTxnModifyByteCmd::TransferOwn(RecordIo& io) {
  io.Field(bytePosition);
  io.Field(startBit);
  io.Field(numberOfBits);
  if (io.Since(1)) io.Field(coding);
  if (io.Since(2)) {
    io.Field(buffer.kind);
    io.Field(buffer.scratchIndex);
  }
  if (io.Since(3)) io.Field(buffer.globalIndex);
}

void CTxnSeekCharacterCmd::TransferOwn(RecordIo& io) {
  io.Field(buffer.kind);
  io.Field(buffer.scratchIndex);
  io.Field(character);
  io.Text(failureLabel);
  if (io.Since(1)) io.Field(hexadecimalSearch);
  if (io.Since(2)) io.Field(buffer.globalIndex);
}

void CTxnMoveBufferPointerCmd::TransferOwn(RecordIo& io) {
  io.Field(buffer.kind);
  io.Field(buffer.scratchIndex);
  io.Field(relative);
  io.Field(numberOfBytes);
  if (io.Since(1)) io.Field(backward);
  if (io.Since(2)) io.Field(buffer.globalIndex);
}

void CTxnTestStringCmd::TransferOwn(RecordIo& io) {
  io.Text(testValue);
  io.Field(buffer.kind);
  io.Field(buffer.scratchIndex);
  io.Field(startPosition);
  io.Field(caseSensitive);
  if (io.Since(1)) io.Field(searchWholeString);
  if (io.Since(2)) io.Field(buffer.globalIndex);
  // The same four flags as in the write string step, but starting at version 3, so they run to
  // version 6 here.
  TransferCoding(io, coding, 3);
  TransferActions(io);
}

void CTxnControlSerialLineCmd::TransferOwn(RecordIo& io) {
  io.Field(line);
  io.Field(assert);
}

void CTxnTestBitWithinByteCmd::TransferOwn(RecordIo& io) {
  io.Field(testValue);
  io.Field(bytePosition);
  io.Field(bitPosition);
  io.Field(buffer.kind);
  io.Field(buffer.scratchIndex);
  if (io.Since(1)) io.Field(buffer.globalIndex);
  TransferActions(io);
}

void CTxnSetEventCounterCmd::TransferOwn(RecordIo& io) {
  io.Field(value);
  if (io.Since(1)) io.Field(blockCounter);
}

void CTxnWriteEventCounterCmd::TransferOwn(RecordIo& io) {
  io.Field(blockCounter);
  format.Transfer(io.File(), io.Reading());
}

std::size_t CTxnHandleEscapeCharactersCmd::GetEscapeCharacters(BYTE* buffer, std::size_t capacity) const {
  return CopyOut(escapeCharacters, buffer, capacity);
}

void CTxnHandleEscapeCharactersCmd::TransferOwn(RecordIo& io) {
  io.Field(bufferKind);
  io.Field(remove);
  io.Field(start);
  io.Field(end);
  io.Field(scratchBufferNumber);
  io.Bytes(escapeCharacters, kMaxBufferBytes);
  // Stored after the variable-length escape characters because it joined in version 1; placed next
  // to the scratch number it would shift the older fields.
  if (io.Since(1)) io.Field(globalBufferNumber);
}

void CTxnFunctionBlockCmd::TransferOwn(RecordIo& io) {
  io.Text(functionBlockName);
  // The name is read whatever the version; only then does a newer record fail.
  if (io.Version() > 0) throw -1;
}

void CTxnTestFrameLengthCmd::TransferOwn(RecordIo& io) {
  io.Field(expectedLength);
  TransferActions(io);
}

void CTxnCompareBufferCmd::TransferOwn(RecordIo& io) {
  io.Field(aStartByte);
  io.Field(bStartByte);
  io.Field(byteCount);
  io.Field(a.kind);
  io.Field(a.scratchIndex);
  // The stored order is uneven: for a the kind precedes the scratch index, for b it follows.
  // Swapping the two lines would exchange the values in existing records.
  io.Field(b.scratchIndex);
  io.Field(b.kind);
  io.Field(a.globalIndex);
  io.Field(b.globalIndex);
  TransferActions(io);
}

}  // namespace nx::txn
