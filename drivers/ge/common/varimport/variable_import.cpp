#include "drivers/ge/common/varimport/variable_import.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <list>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

#include "drivers/ge/common/varimport/import_messages.h"
#include "drivers/ge/common/varimport/tag_naming.h"
#include "drivers/kit/text/import_lines.h"
#include "platform/paths/paths.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"

namespace nx::ge::varimport {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr int kMaxDimension = 65536;
constexpr std::size_t kMaxLetters = 63;
constexpr int kMaxStringLength = 255;

struct TypeDescriptor {
  std::u16string_view name;
  DATATYPE type;
};

constexpr TypeDescriptor kTypes[] = {
    {u"BOOL", DATATYPE_BOOLEAN},  {u"BYTE", DATATYPE_BYTE},    {u"DEFAULT", DATATYPE_DEFAULT},
    {u"DINT", DATATYPE_LONG},     {u"DWORD", DATATYPE_DWORD},  {u"INT", DATATYPE_SHORT},
    {u"UINT", DATATYPE_WORD},     {u"LREAL", DATATYPE_DOUBLE}, {u"REAL", DATATYPE_FLOAT},
    {u"STRING", DATATYPE_STRING}, {u"WORD", DATATYPE_WORD},
};

constexpr std::u16string_view kSkippedTypes[] = {u"COUNTER", u"DATE",        u"DATE_AND_TIME", u"STEP",
                                                 u"TIME",    u"TIME_OF_DAY", u"TIMER"};
constexpr std::u16string_view kWordMemory[] = {u"L", u"P", u"W", u"R", u"AQ", u"AI"};
constexpr std::u16string_view kDiscreteMemory[] = {u"I", u"Q", u"G", u"M", u"T", u"S"};
constexpr std::u16string_view kProgramMemory[] = {u"L", u"P", u"W"};
constexpr std::u16string_view kSystemMemory[] = {u"S", u"SA", u"SB", u"SC"};
constexpr std::u16string_view kDataSources[] = {u"GE FANUC PLC", u"GE Fanuc Controller"};

template <std::size_t N>
bool OneOf(std::u16string_view text, const std::u16string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

const TypeDescriptor* FindType(std::u16string_view name) {
  const auto* found = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) { return t.name == name; });
  return found == std::end(kTypes) ? nullptr : found;
}

std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  nx::text::MakeUpper(upper);
  return upper;
}

// The address step of one array element, in the memory's own units.
int ElementStep(DATATYPE type, bool discrete) {
  switch (type) {
    case DATATYPE_DWORD:
    case DATATYPE_LONG:
    case DATATYPE_FLOAT:
      return discrete ? 32 : 2;
    case DATATYPE_WORD:
    case DATATYPE_SHORT:
      return discrete ? 16 : 1;
    case DATATYPE_BYTE:
      return discrete ? 8 : 1;
    default:
      return 1;
  }
}

struct MemoryReference {
  std::u16string letters;
  int number = 0;
  int bit = -1;
};

// "%R00100" gives R and 100, "%I00017.X[3]" I, 17 and bit 3.
MemoryReference ParseMemoryReference(std::u16string_view address) {
  MemoryReference reference;
  const std::size_t dot = address.find(u'.');
  if (dot != std::u16string_view::npos) {
    const std::u16string_view after = address.substr(dot + 1);
    const std::size_t open = after.find(u'[');
    const std::size_t close = open == std::u16string_view::npos ? open : after.find(u']', open);
    if (close != std::u16string_view::npos)
      reference.bit = text::ParseLong(after.substr(open + 1, close - open - 1)).value;
    address = address.substr(0, dot);
  }
  if (!address.empty() && address.front() == u'%') address.remove_prefix(1);
  const std::size_t digit = address.find_first_of(u"0123456789");
  reference.letters = std::u16string(address.substr(0, std::min(digit, kMaxLetters)));
  if (digit != std::u16string_view::npos) reference.number = text::ParseLong(address.substr(digit)).value;
  return reference;
}

// What making the tags of one variable needs; a variable of an unlisted type waits in this
// form for the line after it.
struct Variable {
  bool symbolic = false;
  std::u16string tagGroup;
  std::u16string name;  // the tag's own name (a symbolic variable's whole name)
  std::u16string letters;
  int number = 0;
  std::optional<std::u16string> program;
  std::u16string type;
  std::u16string description;
  int dimension1 = 0;
  int dimension2 = 0;
  std::u16string source;
  std::u16string symbolGroup;
  int stringLength = 0;
  int bit = -1;
};

Variable FromRecord(const VariableRecord& record, int dimension1) {
  Variable variable;
  variable.type = record.type;
  variable.description = record.description;
  variable.dimension1 = dimension1;
  variable.dimension2 = record.dimension2;
  variable.source = record.name;
  return variable;
}

struct Symbol {
  std::u16string address;
  DATATYPE type;
  std::u16string symbolGroup;
  DWORD access;
};

struct Alias {
  std::u16string source;
  std::u16string aliased;
  std::u16string description;
};

// The names of one variable's tags, shortened with the run's rename counter when too long.
struct TagNames {
  std::u16string group;  // of the array's group
  std::u16string tags;   // of the tags themselves
  bool shortened = false;
};

class ImportRun {
 public:
  ImportRun(const ImportOptions& options, kit::TagBuilder& tags, const kit::ImportLog& log)
      : m_options(options), m_tags(tags), m_log(log) {}

  ImportResult Read(std::string_view contents);

 private:
  template <typename... Args>
  void Error(const char16_t* format, const Args&... args) {
    m_log(text::Format(format, args...), kit::kImportError);
  }

  void Take(const VariableRecord& record);
  void TakeMemoryVariable(const VariableRecord& record);
  void TakeSymbolicVariable(const VariableRecord& record);
  void Hold(Variable variable);
  void SettleHeld(const std::u16string* nextName);
  bool ValidMemoryType(const Variable& variable);
  DATATYPE LookUp(const Variable& variable);
  void CreateTags(const Variable& variable);
  void CreateSymbolicTag(const Variable& variable);
  TagNames MakeNames(const std::u16string& name, int groupSuffix, int elementSuffix, int rowDigits, int columnDigits);
  void Emit(const std::u16string& group, const std::u16string& name, const std::u16string& address,
            const std::u16string& description, DATATYPE type, DWORD access);
  void AddSymbol(const Variable& variable, const std::u16string& address, DATATYPE type, DWORD access);
  void ResolveAliases();

  const ImportOptions& m_options;
  kit::TagBuilder& m_tags;
  const kit::ImportLog& m_log;
  std::unordered_map<std::u16string, Symbol> m_symbols;
  std::list<Alias> m_aliases;
  std::optional<Variable> m_held;
  int m_renames = 0;
};

ImportResult ImportRun::Read(std::string_view contents) {
  m_log(messages::kImporting, kit::kImportInformation);
  kit::ImportLineReader lines(contents, kLineCharacters);
  ColumnLayout layout;
  bool afterHeader = false;
  if (m_options.fileType == FileType::Txt) {
    if (lines.AtEnd()) return ImportResult::Invalid;
    layout = TxtLayout();
  } else {
    bool found = false;
    while (const std::optional<kit::ImportLine> line = lines.Next()) {
      const std::u16string text = line->Text();
      if (text.find_first_not_of(u" \t\v\f") == std::u16string::npos || !IsHeaderLine(text)) continue;
      layout = HeaderLayout(text);
      found = afterHeader = true;
      break;
    }
    if (!found) return ImportResult::Invalid;
  }
  bool quotedAddress = false;
  while (const std::optional<kit::ImportLine> line = lines.Next()) {
    const std::u16string text = line->Text();
    if (afterHeader && text.find(u"##") != std::u16string::npos) continue;
    afterHeader = false;
    const std::optional<VariableRecord> record = SplitRecord(text, layout, m_options.fileType, quotedAddress);
    if (record) Take(*record);
  }
  SettleHeld(nullptr);
  ResolveAliases();
  m_log(messages::kBuilding, kit::kImportInformation);
  return ImportResult::Imported;
}

void ImportRun::Take(const VariableRecord& record) {
  SettleHeld(&record.name);
  const bool array = record.dimension1 != 0 || record.dimension2 != 0;
  const bool txt = m_options.fileType == FileType::Txt;
  const char16_t* name = record.name.c_str();
  if (record.type == u"LREAL") {
    if (array) {
      Error(messages::kLrealArray, name);
    } else {
      Error(messages::kTypeNotSupported, record.type.c_str(), name);
    }
  } else if (record.type == u"STRING" && array) {
    Error(messages::kStringArray, name);
  } else if (txt && array) {
    Error(messages::kTxtArray, name);
  } else if (txt && !OneOf(record.dataSource, kDataSources)) {
    Error(messages::kDataSource, kDataSources[0].data(), record.dataSource.c_str(), name);
  } else if (record.address.empty()) {
    Error(messages::kNoAddress, name);
  } else if (!record.alias.empty()) {
    m_aliases.push_back({record.name, record.alias, record.description});
  } else if (record.address == u"<Symbolic>") {
    if (!m_options.serial) TakeSymbolicVariable(record);
  } else {
    TakeMemoryVariable(record);
  }
}

void ImportRun::TakeMemoryVariable(const VariableRecord& record) {
  const MemoryReference reference = ParseMemoryReference(record.address);
  Variable variable = FromRecord(record, record.dimension1);
  variable.letters = reference.letters;
  variable.number = reference.number;
  variable.stringLength = record.stringLength;
  variable.bit = reference.bit;
  const std::size_t dot = record.name.find(u'.');
  if (record.hasSecondPart) variable.program = record.secondPart;
  if (dot != std::u16string::npos && variable.letters == u"L") variable.program = record.name.substr(0, dot);
  const std::u16string letters = SanitizeTagName(variable.letters);
  if (variable.program) {
    variable.symbolGroup = JoinGroups(*variable.program, letters);
  } else if (OneOf(Upper(variable.letters), kSystemMemory)) {
    variable.symbolGroup = JoinGroups(kSystemGroup, letters);
  } else {
    variable.symbolGroup = JoinGroups(kGlobalGroup, letters);
  }
  if (dot != std::u16string::npos) {
    variable.tagGroup = JoinGroups(JoinGroups(kGlobalGroup, kStructureGroup), StructureGroupPath(record.name));
    variable.name = std::u16string(LastPart(record.name));
  } else {
    variable.tagGroup = variable.symbolGroup;
    variable.name = record.name;
  }
  if (!ValidMemoryType(variable)) return;
  if (FindType(variable.type) != nullptr) {
    CreateTags(variable);
  } else if (!OneOf(variable.type, kSkippedTypes)) {
    Hold(std::move(variable));
  }
}

void ImportRun::TakeSymbolicVariable(const VariableRecord& record) {
  Variable variable = FromRecord(record, record.rawDimension1);
  variable.symbolic = true;
  variable.name = record.name;
  if (record.name.find(u'.') != std::u16string::npos) {
    variable.tagGroup = JoinGroups(JoinGroups(kGlobalGroup, kStructureGroup), StructureGroupPath(record.name));
  } else {
    variable.tagGroup = JoinGroups(kGlobalGroup, kSymbolicGroup);
  }
  variable.symbolGroup = JoinGroups(record.hasSecondPart ? record.secondPart : kGlobalGroup, kSymbolicGroup);
  if (FindType(variable.type) != nullptr) {
    CreateSymbolicTag(variable);
  } else if (!OneOf(variable.type, kSkippedTypes)) {
    Hold(std::move(variable));
  }
}

void ImportRun::Hold(Variable variable) {
  variable.bit = -1;
  m_held = std::move(variable);
}

// A held variable whose members follow is dropped (the members are imported themselves); one
// that no member follows becomes a tag of the default type.
void ImportRun::SettleHeld(const std::u16string* nextName) {
  if (!m_held) return;
  const Variable held = std::move(*m_held);
  m_held.reset();
  if (nextName != nullptr && (nextName->find(held.source + u".") != std::u16string::npos ||
                              nextName->find(held.source + u"[") != std::u16string::npos))
    return;
  if (held.symbolic) {
    CreateSymbolicTag(held);
  } else {
    CreateTags(held);
  }
}

bool ImportRun::ValidMemoryType(const Variable& variable) {
  const std::u16string letters = Upper(variable.letters);
  const std::u16string type = Upper(variable.type);
  const char16_t* name = variable.name.c_str();
  const bool words = OneOf(letters, kWordMemory);
  const bool discrete = OneOf(letters, kDiscreteMemory);
  if (!words && !discrete) {
    Error(messages::kMemoryType, variable.letters.c_str(), name);
  } else if (m_options.serial && OneOf(letters, kProgramMemory)) {
  } else if (m_options.serial && words && type == u"BOOL") {
    Error(messages::kBoolInWords, name);
  } else if (words && type == u"BYTE") {
    Error(messages::kByteInWords, name);
  } else if (discrete && type == u"DWORD") {
    Error(messages::kDwordDiscrete, name);
  } else if (discrete && type == u"DINT") {
    Error(messages::kDintDiscrete, name);
  } else if (discrete && type == u"REAL") {
    Error(messages::kRealDiscrete, name);
  } else if (!OneOf(letters, kProgramMemory) && letters != u"R" && type == u"STRING") {
    Error(messages::kStringNotRegister, name);
  } else if (discrete && type != u"BOOL" && (static_cast<std::int64_t>(variable.number) - 1) % 8 != 0) {
    Error(messages::kByteAlignment, name);
  } else {
    return true;
  }
  return false;
}

DATATYPE ImportRun::LookUp(const Variable& variable) {
  if (const TypeDescriptor* descriptor = FindType(variable.type)) return descriptor->type;
  Error(messages::kDefaultType, variable.type.c_str(), variable.name.c_str());
  return DATATYPE_DEFAULT;
}

TagNames ImportRun::MakeNames(const std::u16string& name, int groupSuffix, int elementSuffix, int rowDigits,
                              int columnDigits) {
  std::optional<int> counter;
  const auto shortened = [&](int suffix) {
    if (!counter) counter = m_renames++;
    return name.substr(0, static_cast<std::size_t>(kit::kMaxImportedNameLength - 5 - suffix)) +
           text::Format(u"%05d", *counter);
  };
  const auto tooLong = [&](int suffix) {
    return name.size() + static_cast<std::size_t>(suffix) > kit::kMaxImportedNameLength;
  };
  TagNames names;
  names.group = tooLong(groupSuffix) ? shortened(groupSuffix) : name;
  names.shortened = tooLong(elementSuffix);
  names.tags = names.shortened ? shortened(elementSuffix) : name;
  if (names.shortened) kit::LogTagRenamed(m_log, names.tags, name, rowDigits, columnDigits);
  return names;
}

void ImportRun::CreateTags(const Variable& variable) {
  const DATATYPE type = LookUp(variable);
  const DWORD access = variable.letters.find(u'S') == std::u16string::npos ? 1 : 0;
  const bool array = variable.dimension1 > 0;
  const bool twoDimensions = array && variable.dimension2 > 0;
  const int rowDigits = array ? kit::CountDecimalDigits(static_cast<unsigned>(variable.dimension1)) : -1;
  const int columnDigits = twoDimensions ? kit::CountDecimalDigits(static_cast<unsigned>(variable.dimension2)) : -1;
  const int groupSuffix = twoDimensions ? 4 : array ? 2 : 0;
  const int elementSuffix = twoDimensions ? rowDigits + columnDigits + 2 : array ? rowDigits + 1 : 0;
  const std::u16string name = SanitizeTagName(variable.name);
  const TagNames names = MakeNames(name, groupSuffix, elementSuffix, rowDigits, twoDimensions ? columnDigits : -1);
  const std::u16string source = SanitizeTagName(variable.source);
  const bool withProgram = variable.program && Upper(variable.letters) == u"L";
  const std::u16string program = withProgram ? *variable.program : std::u16string();
  const char16_t* letters = variable.letters.c_str();

  if (!array) {
    std::u16string address;
    if (variable.bit != -1) {
      address = text::Format(u"%s%d%s.%d", letters, variable.number, program.c_str(), variable.bit);
    } else if (type == DATATYPE_STRING) {
      if (variable.stringLength < 1 || variable.stringLength > kMaxStringLength) {
        Error(messages::kStringLength, variable.name.c_str());
        return;
      }
      const std::int64_t last = static_cast<std::int64_t>(variable.number) + (variable.stringLength + 1) / 2 - 1;
      address = text::Format(u"%s%d%s-%s%I64d%s M L", letters, variable.number, program.c_str(), letters, last,
                             program.c_str());
    } else {
      address = text::Format(u"%s%d%s", letters, variable.number, program.c_str());
    }
    Emit(variable.tagGroup, names.tags, address, names.shortened ? source : variable.description, type, access);
    AddSymbol(variable, address, type, access);
    return;
  }

  const std::u16string group = variable.tagGroup + u"\\" + names.group + (twoDimensions ? u"_x_y" : u"_x");
  const int rows = std::min(variable.dimension1, kMaxDimension);
  const int columns = twoDimensions ? std::min(variable.dimension2, kMaxDimension) : 0;
  if (type == DATATYPE_BOOLEAN) {
    Error(messages::kBoolArray, variable.name.c_str());
    if (variable.bit != -1) return;
  } else {
    const std::u16string dimensions =
        twoDimensions ? text::Format(u"[%d][%d]", rows, columns) : text::Format(u"[%d]", rows);
    const std::u16string address = text::Format(u"%s%d%s", letters, variable.number, program.c_str()) + dimensions;
    const std::u16string description =
        !names.shortened ? variable.description
        : twoDimensions  ? text::Format(u"%s_%0*d_%0*d", source.c_str(), rowDigits, rows, columnDigits, columns)
                         : text::Format(u"%s_%0*d", source.c_str(), rowDigits, rows);
    const std::u16string arrayName =
        twoDimensions ? text::Format(u"%s_%0*d_%0*d_x_y", names.tags.c_str(), rowDigits, rows, columnDigits, columns)
                      : text::Format(u"%s_%0*d_x", names.tags.c_str(), rowDigits, rows);
    Emit(group, arrayName, address, description, type, access);
    AddSymbol(variable, address, type, access);
  }

  const std::int64_t step = ElementStep(type, OneOf(Upper(variable.letters), kDiscreteMemory));
  const auto element = [&](std::int64_t index, const std::u16string& base, int row, int column) {
    return twoDimensions ? text::Format(u"%s_%0*d_%0*d", base.c_str(), rowDigits, row, columnDigits, column)
                         : text::Format(u"%s_%0*I64d", base.c_str(), rowDigits, variable.number + step * (index - 1));
  };
  for (int row = 1; row <= rows; ++row) {
    for (int column = twoDimensions ? 1 : 0; column <= columns; ++column) {
      const std::int64_t index = twoDimensions ? static_cast<std::int64_t>(row - 1) * columns + column : row;
      const std::u16string address =
          text::Format(u"%s%I64d%s", letters, variable.number + step * (index - 1), program.c_str());
      Emit(group, element(index, names.tags, row, column), address,
           names.shortened ? element(index, source, row, column) : std::u16string(), type, access);
    }
  }
}

void ImportRun::CreateSymbolicTag(const Variable& variable) {
  const DATATYPE type = LookUp(variable);
  const bool array = variable.dimension1 != 0 || variable.dimension2 != 0;
  if (array && (type == DATATYPE_BOOLEAN || type == DATATYPE_STRING)) return;
  std::u16string whole = variable.name;
  for (char16_t& c : whole) c = c == u'[' ? u'{' : c == u']' ? u'}' : c;
  std::u16string address = u"!" + whole;
  if (variable.dimension2 != 0) {
    address += text::Format(u" [%d][%d]", variable.dimension1, variable.dimension2);
  } else if (variable.dimension1 != 0) {
    address += text::Format(u" [%d]", variable.dimension1);
  }
  Emit(variable.tagGroup, SanitizeTagName(LastPart(variable.name)), address, variable.description, type, 1);
  AddSymbol(variable, address, type, 1);
}

void ImportRun::Emit(const std::u16string& group, const std::u16string& name, const std::u16string& address,
                     const std::u16string& description, DATATYPE type, DWORD access) {
  GeneratedTagEntry entry;
  entry.groupPath = LimitGroupPath(group).c_str();
  entry.name = name.c_str();
  entry.address = address.c_str();
  entry.description = description.c_str();
  entry.dataType = type;
  entry.scanRate = kScanRateMs;
  entry.access = access;
  entry.respectFlag = 1;
  entry.scaledDataType = DATATYPE_DOUBLE;
  m_tags.Add(std::move(entry));
}

void ImportRun::AddSymbol(const Variable& variable, const std::u16string& address, DATATYPE type, DWORD access) {
  m_symbols.try_emplace(variable.source, Symbol{address, type, variable.symbolGroup, access});
}

void ImportRun::ResolveAliases() {
  for (const Alias& alias : m_aliases) {
    const auto found = m_symbols.find(alias.aliased);
    if (found == m_symbols.end()) continue;
    const Symbol& symbol = found->second;
    const std::u16string group =
        alias.source.find(u'.') != std::u16string::npos
            ? JoinGroups(JoinGroups(kGlobalGroup, kStructureGroup), StructureGroupPath(alias.source))
            : symbol.symbolGroup;
    Emit(group, SanitizeTagName(LastPart(alias.source)), symbol.address, alias.description, symbol.type, symbol.access);
  }
  m_aliases.clear();
  m_symbols.clear();
}

}  // namespace

ImportResult ImportVariables(std::string_view contents, const ImportOptions& options, kit::TagBuilder& tags,
                             const kit::ImportLog& log) {
  try {
    ImportRun run(options, tags, log);
    return run.Read(contents);
  } catch (const std::bad_alloc&) {
    return ImportResult::OutOfMemory;
  } catch (const std::exception&) {
    return ImportResult::Failed;
  }
}

ImportResult ImportVariableFile(const std::u16string& path, const ImportOptions& options, kit::TagBuilder& tags,
                                const kit::ImportLog& log) {
  std::string contents;
  try {
    std::ifstream file(nx::paths::ToOs(path), std::ios::binary);
    if (!file) {
      log(text::Format(messages::kCannotOpen, path.c_str()), kit::kImportError);
      return ImportResult::NotOpened;
    }
    contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) return ImportResult::Failed;
  } catch (const std::bad_alloc&) {
    return ImportResult::OutOfMemory;
  } catch (const std::exception&) {
    return ImportResult::Failed;
  }
  return ImportVariables(contents, options, tags, log);
}

const char16_t* ResultMessage(ImportResult result) {
  switch (result) {
    case ImportResult::Imported:
      return u"";
    case ImportResult::NotOpened:
      return messages::kNotFound;
    case ImportResult::Invalid:
      return messages::kInvalidFile;
    case ImportResult::OutOfMemory:
      return messages::kLowMemory;
    case ImportResult::Failed:
      break;
  }
  return messages::kUnknownError;
}

kit::GenerationWork VariableImportWork(std::u16string path, ImportOptions options, kit::ImportLog log) {
  return [path = std::move(path), options, log = std::move(log)](CTagDatabaseContainer& container) {
    kit::TagBuilder builder(container, options.descriptions);
    const ImportResult result = ImportVariableFile(path, options, builder, log);
    if (result == ImportResult::Imported) return true;
    container.Empty();
    container.SetFailed(true);
    container.SetMessageText(ResultMessage(result));
    return false;
  };
}

}  // namespace nx::ge::varimport
