#include "drivers/twincat_optilogic/adsdrv/generation/upload_generation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

std::u16string Wide(std::string_view text) { return text::AnsiToUtf16(std::string(text)); }

bool HasMarkers(std::string_view comment) { return comment.find('~') != std::string_view::npos; }

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::string DescriptionOf(std::string_view comment) { return text::Utf16ToAnsi(StripCommentMarker(Wide(comment))); }

// Whether `prefix` (letter case ignored) stands at the start of `name`, followed by '.', '[' or
// its end.
bool IsParentOf(std::string_view prefix, std::string_view name) {
  if (prefix.size() > name.size() || UpperCase(name.substr(0, prefix.size())) != UpperCase(prefix)) return false;
  return name.size() == prefix.size() || name[prefix.size()] == '.' || name[prefix.size()] == '[';
}

class UploadGenerator {
 public:
  UploadGenerator(const CAdsSymbolTable& table, GeneratedTags& tags, const LargeArrayQuestion& skipLarge)
      : m_table(table), m_tags(tags), m_skipLarge(skipLarge) {}

  // With data types: every symbol with its members and elements.
  void Symbol(const UploadedSymbolRecord& record) {
    const std::string description = DescriptionOf(record.comment);
    const std::uint8_t access = AccessOf(record.comment, kOpcReadWrite);
    const bool hasElements = m_table.GetTypeElementCount(record.typeName) != 0;
    if (!Options().onlyOpcVariables || PassesOpcFilter(Wide(record.comment), Options().filter)) {
      if (hasElements) {
        Children(record, true, description, access);
        Generate(record, description, access, true);
      } else {
        Generate(record, description, access, false);
      }
    } else if (hasElements) {
      Children(record, false, description, access);
    }
  }

  // Without data types: the flat list, structured and array symbols as parents.
  void FlatSymbol(const UploadedSymbolRecord& record) {
    if (!MapIecType(record.typeName)) {
      Parent parent{record, DescriptionOf(record.comment), GetOpcAccessRights(Wide(record.comment)), false, false};
      const Parent* above = ParentOf(record.name);
      parent.mark = record.name.ends_with(']') || !HasMarkers(record.comment)
                        ? above != nullptr && above->mark
                        : PassesOpcFilter(Wide(record.comment), Options().filter);
      m_parents.push_back(std::move(parent));
      return;
    }
    const Parent* parent = m_parents.empty() ? nullptr : ParentOf(record.name);
    if (parent != nullptr && !HasMarkers(record.comment)) {
      if (parent->mark) Generate(record, parent->description, parent->access, false);
      return;
    }
    if (parent == nullptr && !m_parents.empty() && !HasMarkers(record.comment)) {
      if (!Options().onlyOpcVariables) Generate(record, DescriptionOf(record.comment), kOpcReadWrite, false);
      return;
    }
    if (Options().onlyOpcVariables && !PassesOpcFilter(Wide(record.comment), Options().filter)) return;
    Generate(record, DescriptionOf(record.comment), AccessOf(record.comment, kOpcReadWrite), false);
  }

  void FlatParents() {
    for (const Parent& parent : m_parents) {
      if (parent.mark) Generate(parent.record, parent.description, parent.access, parent.matched);
    }
  }

 private:
  struct Parent {
    UploadedSymbolRecord record;
    std::string description;
    std::uint8_t access = kOpcReadWrite;
    bool mark = false;
    bool matched = false;
  };

  const OpcSettings& Options() const { return m_tags.Options(); }

  std::uint8_t AccessOf(std::string_view comment, std::uint8_t otherwise) const {
    if (!Options().respectOpcProperties) return kOpcReadWrite;
    return comment.empty() ? otherwise : GetOpcAccessRights(Wide(comment));
  }

  // The last recorded parent of the name; every parent of it is marked matched.
  Parent* ParentOf(std::string_view name) {
    Parent* last = nullptr;
    for (Parent& parent : m_parents) {
      if (!IsParentOf(parent.record.name, name)) continue;
      parent.matched = true;
      last = &parent;
    }
    return last;
  }

  bool Children(const UploadedSymbolRecord& parent, bool mark, const std::string& description, std::uint8_t access) {
    // The types being expanded above this one: a type found among them again is a loop.
    if (std::ranges::find(m_expanding, parent.typeName) != m_expanding.end()) return false;
    m_expanding.push_back(parent.typeName);
    UploadedSymbolRecord child;
    std::uint64_t index = 0;
    while (m_table.GetChild(parent.indexGroup, parent.indexOffset, parent.fullName, parent.typeName, nullptr, index,
                            child, m_skipLarge)) {
      ++index;
      const std::string childDescription = child.comment.empty() ? description : DescriptionOf(child.comment);
      const std::uint8_t childAccess = AccessOf(child.comment, access);
      const bool childMark = !Options().onlyOpcVariables || (!HasMarkers(child.comment) && mark) ||
                             PassesOpcFilter(Wide(child.comment), Options().filter);
      const UploadedSymbolRecord copy = child;
      const bool found = Children(copy, childMark, childDescription, childAccess);
      if (childMark) Generate(copy, childDescription, childAccess, found);
    }
    m_expanding.pop_back();
    return index != 0;
  }

  void Generate(const UploadedSymbolRecord& record, const std::string& description, std::uint8_t access, bool quiet) {
    std::string tagName =
        record.name.substr(record.name.rfind('.') == std::string::npos ? 0 : record.name.rfind('.') + 1);
    for (std::size_t comma = tagName.find(','); comma != std::string::npos; comma = tagName.find(',', comma + 2)) {
      tagName.replace(comma, 1, "][");
    }
    const std::string comment = record.comment.empty() ? description : DescriptionOf(record.comment);
    if (record.typeName.starts_with("ARRAY")) {
      const std::size_t of = record.typeName.find(" OF ");
      if (!quiet && (of == std::string::npos || !MapIecType(record.typeName.substr(of + 4)))) {
        m_tags.Unsupported(record.fullName, of == std::string::npos ? record.typeName : record.typeName.substr(of + 4));
      }
      return;
    }
    const std::optional<DATATYPE> type = MapIecType(record.typeName);
    if (!type) {
      if (!quiet) m_tags.Unsupported(record.fullName, record.typeName);
      return;
    }
    // A name that ends in nothing (empty, or a period last) or holds a zero byte (the controller's
    // entries count their texts' bytes) would give a tag the server refuses or cuts short.
    if (tagName.empty() || record.fullName.find('\0') != std::string::npos) {
      m_tags.SyntaxError(record.fullName);
      return;
    }
    std::string address = record.fullName;
    if (*type == DATATYPE_STRING) address += "/" + std::to_string(StringTypeLength(record.typeName));
    m_tags.Add(record.fullName, tagName, address, Trimmed(comment), *type, access, false);
  }

  const CAdsSymbolTable& m_table;
  GeneratedTags& m_tags;
  const LargeArrayQuestion& m_skipLarge;
  std::vector<Parent> m_parents;
  std::vector<std::string> m_expanding;
};

// A failed upload read's error text.
void ImportError(LONG code, CString& error) {
  if (IsDeviceNotResponding(code)) {
    error.LoadString(strings::kImportNotResponding);
    return;
  }
  CString format;
  format.LoadString(strings::kImportDeviceError);
  error.Format(format, static_cast<int>(code));
}

}  // namespace

bool UploadSymbols(AdsTarget& target, GeneratedTags& tags, CString& error) {
  std::vector<std::uint8_t> info(nx::ads::kUploadInfoBytes);
  LONG result = CallRead(target, nx::ads::kGroupSymbolUploadInfo2, 0, info);
  const std::optional<nx::ads::UploadInfo> parsed = result == 0 ? nx::ads::ParseUploadInfo(info) : std::nullopt;
  if (result == 0 && !parsed) result = kMalformedReply;
  std::vector<std::uint8_t> symbols;
  std::vector<std::uint8_t> dataTypes;
  if (result == 0) {
    symbols.resize(parsed->symbolLength);
    result = CallRead(target, nx::ads::kGroupSymbolUpload, 0, symbols);
  }
  if (result == 0 && parsed->dataTypeLength != 0) {
    dataTypes.resize(parsed->dataTypeLength);
    result = CallRead(target, nx::ads::kGroupDataTypeUpload, 0, dataTypes);
  }
  if (result != 0) {
    ImportError(result, error);
    return false;
  }
  std::string problem;
  const std::unique_ptr<CAdsSymbolTable> table = CAdsSymbolTable::FromBlocks(symbols, dataTypes, problem);
  if (table == nullptr) {
    ImportError(kMalformedReply, error);
    return false;
  }
  GenerateFromUpload(*table, !dataTypes.empty(), tags);
  return true;
}

void GenerateFromUpload(const CAdsSymbolTable& table, bool withDataTypes, GeneratedTags& tags,
                        const LargeArrayQuestion& skipLarge) {
  UploadGenerator generator(table, tags, skipLarge);
  UploadedSymbolRecord record;
  for (std::size_t i = 0; table.GetSymbolInfo(i, record); ++i) {
    if (withDataTypes) {
      generator.Symbol(record);
    } else {
      generator.FlatSymbol(record);
    }
  }
  if (!withDataTypes) generator.FlatParents();
}

}  // namespace nx::adsdrv
