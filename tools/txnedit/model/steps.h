// The 39 step kinds. Each step class is the step base (or the test-step base) and a plain
// struct of its own fields with their defaults; the stored form of each is in steps.cpp.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/command.h"
#include "tools/txnedit/model/data_format.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txn {

// A buffer a step names: its kind and, for scratch and global buffers, the slot (buffer
// number - 1).
struct BufferRef {
  DWORD kind = kBufferRead;
  WORD scratchIndex = 0;
  WORD globalIndex = 0;
};

// How a text is coded in a frame; every flag 0: one byte per character.
struct TextCoding {
  DWORD unicode = 0;
  DWORD alternatingByte = 0;
  DWORD hexFromNibbles = 0;
  DWORD packed6Bit = 0;
};

// Steps without fields of their own.
template <unsigned Kind>
class CTxnPlainCmd final : public CTxnCommand {
 public:
  CTxnPlainCmd() : CTxnCommand(Kind) {}
};
using CTxnClearRxBufferCmd = CTxnPlainCmd<kStepClearRxBuffer>;
using CTxnContinueCmd = CTxnPlainCmd<kStepContinue>;
using CTxnDeactivateTagCmd = CTxnPlainCmd<kStepDeactivateTag>;
using CTxnEndCmd = CTxnPlainCmd<kStepEnd>;
using CTxnInvalidateTagCmd = CTxnPlainCmd<kStepInvalidateTag>;
using CTxnTransmitCmd = CTxnPlainCmd<kStepTransmit>;
using CTxnClearTxBufferCmd = CTxnPlainCmd<kStepClearTxBuffer>;
using CTxnClosePortCmd = CTxnPlainCmd<kStepClosePort>;
using CTxnCacheWriteValueCmd = CTxnPlainCmd<kStepCacheWriteValue>;
using CTxnClearRollingBufferCmd = CTxnPlainCmd<kStepClearRollingBuffer>;
using CTxnTransmitByteCmd = CTxnPlainCmd<kStepTransmitByte>;

// Steps with one text: the label to resume at (Go To), the label's name (Label), the comment.
template <unsigned Kind>
class CTxnTextCmd final : public CTxnCommand {
 public:
  CTxnTextCmd() : CTxnCommand(Kind) {}
  CString text;

 private:
  void TransferOwn(RecordIo& io) override;
};
using CTxnGoToCmd = CTxnTextCmd<kStepGoTo>;
using CTxnLabelCmd = CTxnTextCmd<kStepLabel>;
using CTxnCommentCmd = CTxnTextCmd<kStepComment>;

struct LogEventFields {
  CString message;
  DWORD eventType = 0;  // 0 information, 1 warning, 2 error
};
class CTxnLogEventCmd final : public CTxnCommand, public LogEventFields {
 public:
  CTxnLogEventCmd() : CTxnCommand(kStepLogEvent) {}

 private:
  void TransferOwn(RecordIo& io) override;
};

struct ReadResponseFields {
  DWORD frameType = 0;  // 0 known length, 1 stop characters, 2 data length field
  DWORD clearRxBeforeRead = 1;
  DWORD logTimeoutErrors = 1;
  DWORD numberOfBytes = 1;
  std::vector<BYTE> stopCharacters;
  DWORD lengthFieldPosition = 0;
  DWORD lengthFieldFormat = 0;
  DWORD lengthFieldStringLength = 1;
  DWORD dataStartPosition = 0;
  DWORD trailingBytes = 0;
};
class CTxnReadResponseCmd final : public CTxnCommand, public ReadResponseFields {
 public:
  CTxnReadResponseCmd() : CTxnCommand(kStepReadResponse) {}
  // Copies at most `capacity` stop characters; the number copied.
  std::size_t GetStopCharacters(BYTE* buffer, std::size_t capacity) const;

 private:
  OwnVersions Versions() const override { return {4, 4}; }
  void TransferOwn(RecordIo& io) override;
};

struct TestCharacterFields {
  BYTE testValue = 0;
  BufferRef buffer;
  DWORD position = 0;
};
class CTxnTestCharacterCmd final : public CTxnConditionalCmd, public TestCharacterFields {
 public:
  CTxnTestCharacterCmd() : CTxnConditionalCmd(kStepTestCharacter) {}

 private:
  OwnVersions Versions() const override { return {3, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

struct CheckSumFields {
  DWORD checksumKind = 0;
  CTxnDataFormat format{3, 4};
  DWORD start = 0;  // bytes from the frame's start
  DWORD end = 0;    // bytes before the frame's end
};
struct TestCheckSumFields : CheckSumFields {
  DWORD resultOffset = 0;
};
class CTxnTestCheckSumCmd final : public CTxnConditionalCmd, public TestCheckSumFields {
 public:
  CTxnTestCheckSumCmd() : CTxnConditionalCmd(kStepTestCheckSum) {}
  CTxnDataFormat& GetDataFormat() { return format; }

 private:
  OwnVersions Versions() const override { return {2, 2}; }
  void TransferOwn(RecordIo& io) override;
};

struct TestDeviceIdFields {
  CTxnDataFormat format{0, 1};
  DWORD startByte = 0;
};
class CTxnTestDeviceIdCmd final : public CTxnConditionalCmd, public TestDeviceIdFields {
 public:
  CTxnTestDeviceIdCmd() : CTxnConditionalCmd(kStepTestDeviceId) {}
  CTxnDataFormat& GetDataFormat() { return format; }

 private:
  OwnVersions Versions() const override { return {0, 0}; }
  void TransferOwn(RecordIo& io) override;
};

struct UpdateTagFields {
  CString tagName;
  DWORD dataStartByte = 0;
  BufferRef source;  // read, scratch, event counter, global, cache or rolling buffer
  DWORD fromCurrentPointer = 0;
};
class CTxnUpdateTagCmd final : public CTxnCommand, public UpdateTagFields {
 public:
  CTxnUpdateTagCmd() : CTxnCommand(kStepUpdateTag) {}

 private:
  OwnVersions Versions() const override { return {7, 7}; }
  void TransferOwn(RecordIo& io) override;
};

struct WriteCharacterFields {
  BYTE character = 0;
  BufferRef destination{kBufferWrite};
};
class CTxnWriteCharacterCmd final : public CTxnCommand, public WriteCharacterFields {
 public:
  CTxnWriteCharacterCmd() : CTxnCommand(kStepWriteCharacter) {}

 private:
  OwnVersions Versions() const override { return {2, 2}; }
  void TransferOwn(RecordIo& io) override;
};

class CTxnWriteCheckSumCmd final : public CTxnCommand, public CheckSumFields {
 public:
  CTxnWriteCheckSumCmd() : CTxnCommand(kStepWriteCheckSum) {}
  CTxnDataFormat& GetDataFormat() { return format; }

 private:
  OwnVersions Versions() const override { return {1, 1}; }
  void TransferOwn(RecordIo& io) override;
};

struct WriteDataFields {
  DWORD toWriteBuffer = 1;
  DWORD toScratchBuffer = 0;
  WORD scratchIndex = 0;
  DWORD toGlobalBuffer = 0;
  WORD globalIndex = 0;
};
class CTxnWriteDataCmd final : public CTxnCommand, public WriteDataFields {
 public:
  CTxnWriteDataCmd() : CTxnCommand(kStepWriteData) {}

 private:
  OwnVersions Versions() const override { return {4, 4}; }
  void TransferOwn(RecordIo& io) override;
};

// The format of the device ID (Write Device ID) or of the event counter (Write Event Counter).
struct WriteDeviceIdFields {
  CTxnDataFormat format{0, 1};
};
class CTxnWriteDeviceIdCmd final : public CTxnCommand, public WriteDeviceIdFields {
 public:
  CTxnWriteDeviceIdCmd() : CTxnCommand(kStepWriteDeviceId) {}
  CTxnDataFormat& GetDataFormat() { return format; }

 private:
  OwnVersions Versions() const override { return {0, 0}; }
  void TransferOwn(RecordIo& io) override;
};

struct WriteStringFields {
  std::vector<BYTE> bytes;
  BufferRef destination{kBufferWrite};
  TextCoding coding;
};
class CTxnWriteStringCmd final : public CTxnCommand, public WriteStringFields {
 public:
  CTxnWriteStringCmd() : CTxnCommand(kStepWriteString) {}
  // Codes the text into the bytes by the first of the requested codings (Unicode, alternating
  // byte, hex, packed 6-bit), else one byte per character, and sets that coding's flag alone.
  void SetString(const CString& text, const TextCoding& requested);
  // The text back, decoded by the coding that is set.
  CString GetString() const;

 private:
  OwnVersions Versions() const override { return {7, 7}; }
  void TransferOwn(RecordIo& io) override;
};

struct PauseFields {
  DWORD milliseconds = 10;
};
class CTxnPauseCmd final : public CTxnCommand, public PauseFields {
 public:
  CTxnPauseCmd() : CTxnCommand(kStepPause) {}

 private:
  OwnVersions Versions() const override { return {0, 0}; }
  void TransferOwn(RecordIo& io) override;
};

struct CopyBufferFields {
  DWORD startByte = 0;
  DWORD byteCount = 1;
  BufferRef source;
  BufferRef destination{kBufferWrite};
  DWORD copyToEnd = 0;
};
class CTxnCopyBufferCmd final : public CTxnCommand, public CopyBufferFields {
 public:
  CTxnCopyBufferCmd() : CTxnCommand(kStepCopyBuffer) {}

 private:
  OwnVersions Versions() const override { return {3, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

struct ModifyByteFields {
  DWORD bytePosition = 0;
  BYTE startBit = 0;
  BYTE numberOfBits = 1;
  DWORD coding = 0;  // 0 one binary byte, other: two ASCII hexadecimal characters
  BufferRef buffer;
};
class CTxnModifyByteCmd final : public CTxnCommand, public ModifyByteFields {
 public:
  CTxnModifyByteCmd() : CTxnCommand(kStepModifyByte) {}

 private:
  OwnVersions Versions() const override { return {3, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

struct SeekCharacterFields {
  BufferRef buffer;
  BYTE character = ',';
  CString failureLabel;
  DWORD hexadecimalSearch = 0;
};
class CTxnSeekCharacterCmd final : public CTxnCommand, public SeekCharacterFields {
 public:
  CTxnSeekCharacterCmd() : CTxnCommand(kStepSeekCharacter) {}

 private:
  OwnVersions Versions() const override { return {2, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

struct MoveBufferPointerFields {
  BufferRef buffer;
  DWORD relative = 1;
  WORD numberOfBytes = 1;
  DWORD backward = 0;
};
class CTxnMoveBufferPointerCmd final : public CTxnCommand, public MoveBufferPointerFields {
 public:
  CTxnMoveBufferPointerCmd() : CTxnCommand(kStepMoveBufferPointer) {}

 private:
  OwnVersions Versions() const override { return {2, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

struct TestStringFields {
  CString testValue;
  BufferRef buffer;
  DWORD startPosition = 0;
  DWORD searchWholeString = 0;
  DWORD caseSensitive = 1;
  TextCoding coding;
};
class CTxnTestStringCmd final : public CTxnConditionalCmd, public TestStringFields {
 public:
  CTxnTestStringCmd() : CTxnConditionalCmd(kStepTestString) {}

 private:
  OwnVersions Versions() const override { return {6, 6}; }
  void TransferOwn(RecordIo& io) override;
};

struct ControlSerialLineFields {
  DWORD line = 1;    // 1 RTS, 0 DTR
  DWORD assert = 1;  // 1 assert, 0 de-assert
};
class CTxnControlSerialLineCmd final : public CTxnCommand, public ControlSerialLineFields {
 public:
  CTxnControlSerialLineCmd() : CTxnCommand(kStepControlSerialLine) {}

 private:
  OwnVersions Versions() const override { return {1, 1}; }
  void TransferOwn(RecordIo& io) override;
};

struct TestBitWithinByteFields {
  BYTE testValue = 0;
  BufferRef buffer;
  DWORD bytePosition = 0;
  BYTE bitPosition = 0;
};
class CTxnTestBitWithinByteCmd final : public CTxnConditionalCmd, public TestBitWithinByteFields {
 public:
  CTxnTestBitWithinByteCmd() : CTxnConditionalCmd(kStepTestBitWithinByte) {}

 private:
  OwnVersions Versions() const override { return {1, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

struct SetEventCounterFields {
  WORD value = 0;
  DWORD blockCounter = 0;
};
class CTxnSetEventCounterCmd final : public CTxnCommand, public SetEventCounterFields {
 public:
  CTxnSetEventCounterCmd() : CTxnCommand(kStepSetEventCounter) {}

 private:
  OwnVersions Versions() const override { return {1, 1}; }
  void TransferOwn(RecordIo& io) override;
};

struct WriteEventCounterFields {
  CTxnDataFormat format{0, 1};
  DWORD blockCounter = 0;
};
class CTxnWriteEventCounterCmd final : public CTxnCommand, public WriteEventCounterFields {
 public:
  CTxnWriteEventCounterCmd() : CTxnCommand(kStepWriteEventCounter) {}
  CTxnDataFormat& GetDataFormat() { return format; }

 private:
  OwnVersions Versions() const override { return {0, 0}; }
  void TransferOwn(RecordIo& io) override;
};

struct HandleEscapeCharactersFields {
  DWORD bufferKind = kBufferRead;  // a stored 3 also names the global buffer
  DWORD remove = 0;
  DWORD start = 1;
  DWORD scratchBufferNumber = 1;  // 1..256, a number, not a slot
  DWORD end = 1;
  std::vector<BYTE> escapeCharacters;
  DWORD globalBufferNumber = 1;
};
class CTxnHandleEscapeCharactersCmd final : public CTxnCommand, public HandleEscapeCharactersFields {
 public:
  CTxnHandleEscapeCharactersCmd() : CTxnCommand(kStepHandleEscapeCharacters) {}
  // Copies at most `capacity` escape characters; the number copied.
  std::size_t GetEscapeCharacters(BYTE* buffer, std::size_t capacity) const;

 private:
  OwnVersions Versions() const override { return {1, kAnyRecordVersion}; }
  void TransferOwn(RecordIo& io) override;
};

class CTxnFunctionBlockCmd final : public CTxnCommand {
 public:
  CTxnFunctionBlockCmd() : CTxnCommand(kStepFunctionBlock) {}
  CTxnFunctionBlockCmd(const CTxnFunctionBlockCmd& other)
      : CTxnCommand(other), functionBlockName(other.functionBlockName) {}

  CString functionBlockName;
  // The function block's steps while the driver runs them; empty in a definition, never stored.
  CTxnCommandTable steps;

 private:
  void TransferOwn(RecordIo& io) override;
};

struct TestFrameLengthFields {
  DWORD expectedLength = 1;
};
class CTxnTestFrameLengthCmd final : public CTxnConditionalCmd, public TestFrameLengthFields {
 public:
  CTxnTestFrameLengthCmd() : CTxnConditionalCmd(kStepTestFrameLength) {}

 private:
  OwnVersions Versions() const override { return {0, 0}; }
  void TransferOwn(RecordIo& io) override;
};

struct CompareBufferFields {
  DWORD aStartByte = 0;
  DWORD bStartByte = 0;
  DWORD byteCount = 1;
  BufferRef a;
  BufferRef b{kBufferWrite};
};
class CTxnCompareBufferCmd final : public CTxnConditionalCmd, public CompareBufferFields {
 public:
  CTxnCompareBufferCmd() : CTxnConditionalCmd(kStepCompareBuffer) {}

 private:
  void TransferOwn(RecordIo& io) override;
};

}  // namespace nx::txn
