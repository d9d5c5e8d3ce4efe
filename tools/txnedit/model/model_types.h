// The numbers every part of the user-configurable driver shares: record type codes, step
// kinds, buffer kinds and the limits of the definition model.
#pragma once

#include <cstddef>

namespace nx::txn {

// Record type codes of the definition model.
enum : short {
  kTypeDeviceProfile = 1000,
  kTypeTagGroup = 1001,
  kTypeTagBlock = 1002,
  kTypeTag = 1003,
  kTypeTransaction = 1004,
  kTypeCommand = 1005,
  kTypeFormatTable = 1007,
  kTypeFormatItem = 1008,
  kTypeGlobalProfile = 1009,
  kTypeFunctionBlock = 1010,
};

// Transaction kinds.
enum TxnKind : unsigned {
  kTxnPlain = 0,
  kTxnRead = 1,
  kTxnWrite = 2,
  kTxnUnsolicited = 3,
  kTxnFunctionBlock = 4,
};

// Step kinds.
enum StepKind : unsigned {
  kStepClearRxBuffer = 1,
  kStepContinue = 2,
  kStepDeactivateTag = 3,
  kStepEnd = 4,
  kStepGoTo = 5,
  kStepInvalidateTag = 6,
  kStepLabel = 7,
  kStepLogEvent = 8,
  kStepReadResponse = 9,
  kStepTestCharacter = 10,
  kStepTestCheckSum = 11,
  kStepTestDeviceId = 12,
  kStepTransmit = 13,
  kStepUpdateTag = 14,
  kStepWriteCharacter = 15,
  kStepWriteCheckSum = 16,
  kStepWriteData = 17,
  kStepWriteDeviceId = 18,
  kStepWriteString = 19,
  kStepPause = 20,
  kStepCopyBuffer = 21,
  kStepModifyByte = 22,
  kStepClearTxBuffer = 23,
  kStepClosePort = 24,
  kStepSeekCharacter = 25,
  kStepMoveBufferPointer = 26,
  kStepTestString = 27,
  kStepControlSerialLine = 28,
  kStepTestBitWithinByte = 29,
  kStepSetEventCounter = 30,
  kStepWriteEventCounter = 31,
  kStepHandleEscapeCharacters = 32,
  kStepComment = 33,
  kStepFunctionBlock = 34,
  kStepTestFrameLength = 35,
  kStepCompareBuffer = 36,
  kStepCacheWriteValue = 37,
  kStepClearRollingBuffer = 38,
  kStepTransmitByte = 39,
};
inline constexpr unsigned kFirstStepKind = kStepClearRxBuffer;
inline constexpr unsigned kLastStepKind = kStepTransmitByte;

// Buffers a step reads or writes.
enum BufferKind : unsigned {
  kBufferRead = 0,
  kBufferWrite = 1,
  kBufferScratch = 2,
  kBufferEventCounter = 3,
  kBufferGlobal = 4,
  kBufferCache = 5,
  kBufferRolling = 6,
};

// Scratch and global buffers are numbered 1 to 256 and kept in slots 0 to 255.
inline constexpr std::size_t kBufferSlots = 256;
// The most bytes any buffer, byte array or frame holds.
inline constexpr std::size_t kMaxBufferBytes = 8192;
// The most bytes of an unsolicited key.
inline constexpr std::size_t kMaxKeyBytes = 32;
// Groups nest at most this deep below the device.
inline constexpr int kMaxGroupLevel = 3;
// A test step's actions are plain steps; a stored file nests action tables no deeper than this.
inline constexpr int kMaxActionNesting = 4;

}  // namespace nx::txn
