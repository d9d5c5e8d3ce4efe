// The ADS driver's fields in a scan tag, filled when a tag is added and updated by the read
// and write cycles. Numbers of -1 mean none or not resolved yet.
#pragma once

#include <cstdint>

#include "drivers/vallib_3/tag_fields.h"

namespace nx::adsdrv {

// Bits of `adsFlags`.
inline constexpr std::uint8_t kFlagFailureReported = 1;
inline constexpr std::uint8_t kFlagReadBeforeWrite = 2;
inline constexpr std::uint8_t kFlagByteStringChecked = 4;
inline constexpr std::uint8_t kFlagOpcReadOnly = 8;
inline constexpr std::uint8_t kFlagOpcFiltered = 16;
inline constexpr std::uint8_t kFlagOpcEvaluated = 32;
inline constexpr std::uint8_t kFlagOpcWriteOnly = 64;
inline constexpr std::uint8_t kFlagIndexedElement = 128;

struct AdsTagFields {
  char* symbolName = nullptr;  // the driver's heap copy, zero-terminated; freed when the tag goes
  std::uint8_t modelIndex = 0;
  std::uint8_t adsFlags = 0;
  std::int16_t bitNumber = -1;
  std::uint16_t symbolNameLength = 0;  // bytes with the terminating zero
  std::int32_t stringLength = -1;
  std::int32_t elementPosition = -1;  // byte offset of a string slice, or element index of an array element
  std::int32_t index1 = -1;
  std::int32_t index2 = -1;
  std::int32_t index3 = -1;
  std::int32_t indexGroup = -1;
  std::int32_t indexOffset = -1;
  std::int32_t symbolSize = -1;
  std::int32_t elementSize = -1;
  std::int32_t resolveStamp = 0;
  std::int32_t symbolHandle = -1;
  std::int32_t lastError = 0;
};
static_assert(ScanTagFields<AdsTagFields>);

}  // namespace nx::adsdrv
