/*
 * Keeps the symbols and data types of two uploaded blocks as parsed entries and answers queries on
 * them by index or by type name. FromBlocks builds the table from both blocks or not at all.
 * Structures and arrays are not expanded in advance: GetChild works out one member or element at a
 * time from the parent's address, name and type. The record it fills holds what is needed to ask
 * for that child's own children in turn.
 */
#include "drivers/twincat_optilogic/adsdrv/symbols/upload_table.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "platform/mfc/cstring.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"

namespace nx::adsdrv {
namespace {

// The entries of a block parsed one by one; false with the first bad entry named.
template <class Entry, class Parse>
bool ParseBlock(std::span<const std::uint8_t> block, const char* what, Parse parse, std::vector<Entry>& entries,
                std::string& problem) {
  const auto split = nx::ads::SplitUploadBlock(block);
  if (!split) {
    problem = std::string("a false entry length in the ") + what + " block";
    return false;
  }
  entries.reserve(split->size());
  for (const std::span<const std::uint8_t> bytes : *split) {
    std::optional<Entry> entry = parse(bytes);
    if (!entry) {
      // Only good entries have been added so far, so the size is the zero-based number of the bad
      // one.
      problem = std::string("a malformed entry ") + std::to_string(entries.size()) + " in the " + what + " block";
      return false;
    }
    entries.push_back(std::move(*entry));
  }
  return true;
}

// The product of the dimensions' counts; nothing when it does not fit 32 bits.
std::optional<std::uint64_t> ArrayElements(const nx::ads::DataTypeEntry& type) {
  std::uint64_t count = 1;
  for (const nx::ads::ArrayDimension& dimension : type.dimensions) {
    count *= dimension.elements;
    // Checked after each factor, so the product going into the next multiplication fits 32 bits.
    // GetChild relies on the same limit when it narrows the count.
    if (count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return count;
}

// "[i,j]": each dimension's lower bound plus the index in it, the last dimension running fastest.
std::string ElementSuffix(const nx::ads::DataTypeEntry& type, std::uint64_t child) {
  std::vector<std::int64_t> indices(type.dimensions.size());
  // Peels off the fastest index first. With 2 elements from 1 and 3 elements from 0, child 4 gives
  // 4 % 3 = 1 for the last dimension, then 4 / 3 = 1 gives 1 + 1 = 2 for the first: "[2,1]". No
  // count may be zero here, which GetChild ensures by refusing arrays without elements.
  for (std::size_t d = type.dimensions.size(); d-- > 0;) {
    const std::uint64_t count = type.dimensions[d].elements;
    indices[d] = type.dimensions[d].lowerBound + static_cast<std::int64_t>(child % count);
    child /= count;
  }
  std::string suffix = "[";
  for (std::size_t d = 0; d < indices.size(); ++d) {
    if (d != 0) suffix += ',';
    suffix += std::to_string(indices[d]);
  }
  return suffix + "]";
}

}  // namespace

// Blocks the calling thread until the box is answered; true means skip.
bool AskToSkipLargeArray(std::string_view arrayName, std::uint64_t elements) {
  const std::string text = "The array '" + std::string(arrayName) + "' contains " + std::to_string(elements) +
                           " elements. It may take a long time to show each element!\nSkip these elements";
  CString caption;
  caption.LoadString(strings::kDriverName);
  return MessageBoxW(nullptr, nx::text::Utf8ToUtf16(text).c_str(), caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::unique_ptr<CAdsSymbolTable> CAdsSymbolTable::FromBlocks(std::span<const std::uint8_t> symbols,
                                                             std::span<const std::uint8_t> dataTypes,
                                                             std::string& problem) {
  std::unique_ptr<CAdsSymbolTable> table(new CAdsSymbolTable);
  // The data types are not parsed once the symbols have failed, so the problem text names the
  // first failure.
  if (!ParseBlock(symbols, "symbol", nx::ads::ParseSymbolEntry, table->m_symbols, problem) ||
      !ParseBlock(dataTypes, "data type", nx::ads::ParseDataTypeEntry, table->m_dataTypes, problem)) {
    return nullptr;
  }
  return table;
}

bool CAdsSymbolTable::GetSymbolInfo(std::size_t index, UploadedSymbolRecord& record) const {
  const nx::ads::SymbolEntry* symbol = GetSymbolEntry(index);
  if (symbol == nullptr) return false;
  // The name goes in twice because a top-level symbol has no parent to prefix; for a member,
  // GetChild fills these two fields with the short name and the dotted path.
  record = {symbol->group, symbol->offset, symbol->size,   0, symbol->dataType, symbol->flags, symbol->name,
            symbol->name,  symbol->type,   symbol->comment};
  return true;
}

const nx::ads::SymbolEntry* CAdsSymbolTable::GetSymbolEntry(std::size_t index) const {
  return index < m_symbols.size() ? &m_symbols[index] : nullptr;
}

// The text belongs to the table and must not outlive it. Null means an index past the end, which
// differs from an empty name.
const char* CAdsSymbolTable::GetSymbolName(std::size_t index) const {
  const nx::ads::SymbolEntry* symbol = GetSymbolEntry(index);
  return symbol != nullptr ? symbol->name.c_str() : nullptr;
}

const char* CAdsSymbolTable::GetSymbolTypeName(std::size_t index) const {
  const nx::ads::SymbolEntry* symbol = GetSymbolEntry(index);
  return symbol != nullptr ? symbol->type.c_str() : nullptr;
}

const char* CAdsSymbolTable::GetSymbolComment(std::size_t index) const {
  const nx::ads::SymbolEntry* symbol = GetSymbolEntry(index);
  return symbol != nullptr ? symbol->comment.c_str() : nullptr;
}

// Members take precedence over dimensions, as in GetChild, so the count and the children agree.
// Zero stands for an unknown type, a type with neither, and an array whose count exceeds 32 bits.
std::uint64_t CAdsSymbolTable::GetElementCount(const nx::ads::DataTypeEntry* type) {
  if (type == nullptr) return 0;
  if (!type->members.empty()) return type->members.size();
  if (type->dimensions.empty()) return 0;
  return ArrayElements(*type).value_or(0);
}

std::uint64_t CAdsSymbolTable::GetTypeElementCount(std::string_view typeName) const {
  return GetElementCount(FindDataType(typeName));
}

std::uint64_t CAdsSymbolTable::GetSymbolElementCount(std::size_t index) const {
  const char* type = GetSymbolTypeName(index);
  return type != nullptr ? GetTypeElementCount(type) : 0;
}

bool CAdsSymbolTable::GetChild(std::uint32_t parentGroup, std::uint32_t parentOffset, std::string_view parentName,
                               std::string_view parentType, const nx::ads::DataTypeEntry* type, std::uint64_t child,
                               UploadedSymbolRecord& record, const LargeArrayQuestion& skipLarge) const {
  // The name lookup runs only when the caller does not already hold the entry.
  if (type == nullptr) type = FindDataType(parentType);
  if (type == nullptr) return false;
  if (!type->members.empty()) {
    if (child >= type->members.size()) return false;
    const nx::ads::DataTypeEntry& member = type->members[child];
    record = {parentGroup,     parentOffset + member.offset,
              member.size,     0,
              member.dataType, member.flags,
              member.name,     std::string(parentName) + "." + member.name,
              member.type,     member.comment};
    return true;
  }
  if (type->dimensions.empty()) return false;
  const std::optional<std::uint64_t> elements = ArrayElements(*type);
  if (!elements || *elements == 0) return false;
  // Asked only for the first child, so walking a large array raises the question once. A yes makes
  // that child fail like an absent one; later indices are not refused on this ground.
  if (*elements > kLargeArrayElements && child == 0 && skipLarge && skipLarge(parentName, *elements)) return false;
  if (child >= *elements) return false;
  // The type's size covers the whole array: 24 bytes over 6 elements gives 4 each, which puts
  // child 4 at the parent's offset plus 16.
  const std::uint32_t elementSize = type->size / static_cast<std::uint32_t>(*elements);
  const std::string name = std::string(parentName) + ElementSuffix(*type, child);
  record = {parentGroup,    parentOffset + static_cast<std::uint32_t>(child) * elementSize,
            elementSize,    0,
            type->dataType, type->flags,
            name,           name,
            type->type,     type->comment};
  return true;
}

const nx::ads::DataTypeEntry* CAdsSymbolTable::FindDataType(std::string_view typeName) const {
  if (typeName.size() > kMaxTypeNameBytes) return nullptr;
  // The binary search depends on the entries being in ascending order of name; FromBlocks stores
  // them in block order.
  const auto found = std::lower_bound(
      m_dataTypes.begin(), m_dataTypes.end(), typeName,
      [](const nx::ads::DataTypeEntry& entry, std::string_view name) { return std::string_view(entry.name) < name; });
  // The search stops at the first name not below the one sought, so equality still has to be
  // tested.
  return found != m_dataTypes.end() && found->name == typeName ? &*found : nullptr;
}

}  // namespace nx::adsdrv
