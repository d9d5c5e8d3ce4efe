// The offline symbol model of a device: what a TwinCAT symbol file (".tpy") says of its
// structured types, array types and symbols. Sizes and offsets are bytes (the file's bits
// divided by 8). A type is matched to its users by its key: the "Decoration" attribute's text
// followed by the type's name (empty without a decoration).
//
// A model is built once by the symbol file reader and then only read: the device settings hand
// it out under shared ownership, so that a clear (the file changed on disk, the Symbolic
// Settings page applied) never frees a model that a device thread is still reading. Type
// references point into the same model and stay valid as long as it does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/cstring.h"

namespace nx::adsdrv {

struct TpyProperty {
  CString name;
  CString value;
};

// A member of a basic or string type.
struct TpyBasicMember {
  CString name;
  CString typeName;
  CString comment;
  CString pointer;  // the "Pointer" attribute's text, empty without one
  std::int32_t offset = -1;
  std::vector<TpyProperty> properties;
};

struct TpyArrayMember {
  CString name;
  CString typeName;
  CString comment;
  CString typeKey;
  std::int32_t offset = -1;
  std::int32_t size = -1;
  std::vector<TpyProperty> properties;
};

// A member of a structured type; its offset is -1 when the file gives none.
struct TpyStructMember {
  CString name;
  CString typeName;
  CString comment;
  CString typeKey;
  std::int32_t offset = -1;
  std::vector<TpyProperty> properties;
};

struct TpyStructType {
  CString name;
  CString typeKey;
  std::int32_t size = -1;
  std::vector<TpyBasicMember> basicMembers;
  std::vector<TpyArrayMember> arrayMembers;
  std::vector<TpyStructMember> structMembers;
};

inline constexpr int kTpyDimensions = 3;

struct TpyArrayType {
  CString elementType;
  CString typeKey;
  std::int32_t lowerBound[kTpyDimensions] = {-1, -1, -1};
  std::int32_t elements[kTpyDimensions] = {1, 1, 1};
  std::int32_t stringLength = 1;  // n for elements of STRING(n)
};

// OPC access of a symbol.
inline constexpr std::uint8_t kOpcReadOnly = 1;
inline constexpr std::uint8_t kOpcWriteOnly = 2;
inline constexpr std::uint8_t kOpcReadWrite = 3;

struct TpySymbol {
  CString name;  // "PROGRAM.VARIABLE", or ".VARIABLE" for a global one
  CString typeName;
  CString typeKey;
  CString comment;
  CString pointer;
  std::int32_t indexGroup = -1;
  std::int32_t indexOffset = -1;
  std::int32_t size = -1;
  std::int32_t bitNumber = -1;  // for symbols in a bit group
  std::uint8_t access = kOpcReadWrite;
  std::uint8_t opcMarked = 1;
  const TpyStructType* structType = nullptr;
  const TpyArrayType* arrayType = nullptr;
};

struct OfflineSymbolModel {
  OfflineSymbolModel() = default;
  // The type references point into the model itself.
  OfflineSymbolModel(const OfflineSymbolModel&) = delete;
  OfflineSymbolModel& operator=(const OfflineSymbolModel&) = delete;

  std::vector<TpyStructType> structTypes;
  std::vector<TpyArrayType> arrayTypes;
  std::vector<TpySymbol> symbols;
};

}  // namespace nx::adsdrv
