// The E5 controllers' parameters: one record per model and parameter (381 in model order), each
// with its mnemonic, the number the frames use (drivers/protocols/omron/e5_frames.h), its data
// type and access, whether it is a real scaled by the device's decimal point, and the text that
// describes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"
#include "platform/win/types.h"

namespace nx::omron::e5ser {

inline constexpr std::array<std::u16string_view, 13> kModelNames{
    u"E5AF_A",   u"E5AF_AH", u"E5AJ_A",  u"E5AX-A", u"E5AX_AH", u"E5AX-DAA", u"E5AX_PRR",
    u"E5AX_VAA", u"E5CN_PT", u"E5CN_TC", u"E5EJ_A", u"E5GN_PT", u"E5GN_TC"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

struct E5Parameter {
  std::int32_t model = 0;
  const char16_t* mnemonic = u"";
  std::uint8_t number = 0;
  DATATYPE dataType = DATATYPE_FLOAT;
  std::uint8_t access = 0;  // 1 read/write, 0 read only
  std::uint8_t followsDecimalPoint = 0;
  UINT description = 0;
};

inline constexpr std::size_t kParameterRecords = 381;

// Every record, in model order.
std::span<const E5Parameter> E5Catalogue();
// The records of one model (none for an index out of range).
std::span<const E5Parameter> E5ParametersOf(int model);

// The index of the model named `name` in any case; -1 for any other name.
int E5ModelIndex(std::u16string_view name);

}  // namespace nx::omron::e5ser
