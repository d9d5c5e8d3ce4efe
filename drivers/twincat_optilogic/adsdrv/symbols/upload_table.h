// The symbol table and the data-type table a TwinCAT controller uploads (the two upload blocks
// of the online symbol import), checked entry by entry when built and read-only afterwards:
// lookups, and the members of structures and elements of arrays for browsing and tag
// generation. Data types are found by a binary search over their names (compared byte by
// byte), which holds because the controller uploads them in ascending name order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/ads/ads_layouts.h"

namespace nx::adsdrv {

// What a caller learns of a symbol or of one of its members or elements.
struct UploadedSymbolRecord {
  std::uint32_t indexGroup = 0;
  std::uint32_t indexOffset = 0;
  std::uint32_t size = 0;
  std::uint32_t reserved = 0;
  std::uint32_t dataType = 0;
  std::uint32_t flags = 0;
  std::string name;
  std::string fullName;
  std::string typeName;
  std::string comment;
};

// Arrays of more elements than this are enumerated only when the user says so.
inline constexpr std::uint64_t kLargeArrayElements = 1000;
// The longest type name a lookup takes; a longer one is not found.
inline constexpr std::size_t kMaxTypeNameBytes = 257;

// Asked before the first element of a large array: true skips its elements.
using LargeArrayQuestion = std::function<bool(std::string_view arrayName, std::uint64_t elements)>;
// Asks the user in a Yes/No box; without a user (a service) the answer is Yes.
bool AskToSkipLargeArray(std::string_view arrayName, std::uint64_t elements);

class CAdsSymbolTable {
 public:
  // The table of the two blocks; null with what is wrong in `problem` when an entry of either
  // is malformed.
  static std::unique_ptr<CAdsSymbolTable> FromBlocks(std::span<const std::uint8_t> symbols,
                                                     std::span<const std::uint8_t> dataTypes, std::string& problem);

  std::size_t GetSymbolCount() const { return m_symbols.size(); }
  std::size_t GetDataTypeCount() const { return m_dataTypes.size(); }

  // False for an index out of range; the full name is the symbol's name.
  bool GetSymbolInfo(std::size_t index, UploadedSymbolRecord& record) const;
  // Null for an index out of range.
  const nx::ads::SymbolEntry* GetSymbolEntry(std::size_t index) const;
  const char* GetSymbolName(std::size_t index) const;
  const char* GetSymbolTypeName(std::size_t index) const;
  const char* GetSymbolComment(std::size_t index) const;

  // A structure's member count, an array's element count (the product of its dimensions'
  // counts), else 0.
  static std::uint64_t GetElementCount(const nx::ads::DataTypeEntry* type);
  std::uint64_t GetTypeElementCount(std::string_view typeName) const;
  std::uint64_t GetSymbolElementCount(std::size_t index) const;

  // Member or element `child` of the parent (its group, offset, name and type, and its data
  // type's entry when the caller has it): false past the last one, for a type that is neither
  // or not found, and for a large array whose elements `skipLarge` (asked at child 0) skips.
  bool GetChild(std::uint32_t parentGroup, std::uint32_t parentOffset, std::string_view parentName,
                std::string_view parentType, const nx::ads::DataTypeEntry* type, std::uint64_t child,
                UploadedSymbolRecord& record, const LargeArrayQuestion& skipLarge = AskToSkipLargeArray) const;

  const nx::ads::DataTypeEntry* FindDataType(std::string_view typeName) const;

 private:
  CAdsSymbolTable() = default;

  std::vector<nx::ads::SymbolEntry> m_symbols;
  std::vector<nx::ads::DataTypeEntry> m_dataTypes;
};

}  // namespace nx::adsdrv
