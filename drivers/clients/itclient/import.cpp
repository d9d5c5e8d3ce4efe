#include "drivers/clients/itclient/import.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "drivers/clients/itclient/settings.h"
#include "drivers/clients/itclient/strings.h"
#include "drivers/kit/text/csv_fields.h"
#include "drivers/kit/text/import_lines.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/text/ansi.h"
#include "platform/text/compare.h"

namespace nx::itclient {
namespace {

constexpr std::size_t kMaxLine = 2046;
constexpr std::size_t kMaxField = 127;
constexpr int kDelimiterLines = 6;
constexpr DATATYPE kScaledTypeOfImports = DATATYPE_DOUBLE;

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  nx::text::MakeLower(lower);
  return lower;
}

const WCHAR* W(const std::u16string& text) { return text.c_str(); }

// ---- CSV ----

struct Section {
  const char* name;
  DATATYPE dataType;
  bool readOnlyColumn;
};

constexpr Section kSections[] = {
    {":MemoryDisc", DATATYPE_BOOLEAN, false},
    {":IndirectDisc", DATATYPE_BOOLEAN, false},
    {":IODisc", DATATYPE_BOOLEAN, true},
    {":MemoryInt", DATATYPE_LONG, false},
    {":IOInt", DATATYPE_LONG, true},
    {":MemoryReal", DATATYPE_FLOAT, false},
    {":IndirectAnalog", DATATYPE_FLOAT, false},
    {":IOReal", DATATYPE_FLOAT, true},
    {":MemoryMsg", DATATYPE_STRING, false},
    {":IndirectMsg", DATATYPE_STRING, false},
    {":IOMsg", DATATYPE_STRING, true},
};

using FieldReader = nx::kit::CsvFieldReader<char>;
using nx::kit::CsvField;

// The lines of the text without their line ends; a line longer than the limit is cut.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  nx::kit::ImportLineReader reader(text, kMaxLine);
  while (const auto line = reader.Next()) lines.push_back(line->bytes);
  return lines;
}

char DetectDelimiter(const std::vector<std::string_view>& lines) {
  int counted = 0;
  int commas = 0;
  int semicolons = 0;
  for (std::string_view line : lines) {
    if (counted == kDelimiterLines) break;
    if (line.empty() || line.front() == ':') continue;
    ++counted;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '"') continue;
      quoted = !quoted;
      if (quoted || i + 1 >= line.size()) continue;
      if (line[i + 1] == ',') ++commas;
      if (line[i + 1] == ';') ++semicolons;
    }
  }
  return semicolons > 0 && commas == 0 ? ';' : ',';
}

class CsvReader {
 public:
  CsvReader(ImportTarget& target, char delimiter) : m_target(target), m_delimiter(delimiter) {}

  void Line(std::string_view line) {
    ++m_record;
    if (line.front() == ':') {
      SectionLine(line);
    } else if (m_section != nullptr) {
      TagLine(line);
    }
  }

 private:
  void ParseError(int field) { FwLogMessage(strings::kParseError, m_record, field); }

  void SectionLine(std::string_view line) {
    m_section = nullptr;
    m_readOnlyColumn = -1;
    FieldReader fields(line, m_delimiter);
    std::string name;
    if (fields.Next(kMaxField, name) == CsvField::TooLong) {
      ParseError(1);
      return;
    }
    const Section* section = nullptr;
    for (const Section& known : kSections) {
      if (name == known.name) section = &known;
    }
    if (section == nullptr) return;
    if (section->readOnlyColumn) {
      FieldReader columns(line, m_delimiter);
      std::string column;
      for (int count = 1;; ++count) {
        const CsvField result = columns.Next(kMaxField, column);
        if (result != CsvField::Ok) {
          ParseError(result == CsvField::Missing ? count - 1 : count);
          return;
        }
        if (column == "ReadOnly") {
          m_readOnlyColumn = count - 1;
          break;
        }
      }
    }
    m_section = section;
  }

  void TagLine(std::string_view line) {
    FieldReader fields(line, m_delimiter);
    std::string name;
    if (fields.Next(kMaxField, name) == CsvField::TooLong) {
      ParseError(1);
      return;
    }
    std::string description;
    if (m_target.WantsDescriptions()) {
      std::string ignored;
      if (fields.Next(kMaxField, ignored) == CsvField::TooLong) {
        ParseError(2);
        return;
      }
      if (fields.Next(kMaxField, description) == CsvField::TooLong) {
        ParseError(3);
        return;
      }
    }
    TagKind kind{m_section->dataType, 1};
    if (m_readOnlyColumn >= 0) {
      FieldReader again(line, m_delimiter);
      std::string value;
      for (int field = 1; field <= m_readOnlyColumn + 1; ++field) {
        if (again.Next(kMaxField, value) != CsvField::Ok) {
          ParseError(field);
          return;
        }
      }
      if (value == "Yes") {
        kind.access = 0;
      } else if (value != "No") {
        FwLogMessage(strings::kReadOnlyValue, m_record, m_readOnlyColumn + 1);
        return;
      }
    }
    m_target.Add(nx::text::AnsiToUtf16(name), nx::text::AnsiToUtf16(description), kind);
  }

  ImportTarget& m_target;
  const char m_delimiter;
  int m_record = 0;
  const Section* m_section = nullptr;
  int m_readOnlyColumn = -1;
};

}  // namespace

ImportOptions ImportOptionsOf(const DeviceSettings& settings, bool readOnlyModel) {
  return ImportOptions{settings.IncludeDescriptions(), settings.SystemTags() != 0, settings.tagNaming, readOnlyModel};
}

std::optional<std::u16string> ImportedTagName(std::u16string_view imported, std::uint32_t naming, bool& changed) {
  changed = false;
  std::u16string name(imported.substr(0, kMaxTagNameLength));
  if (name.size() != imported.size()) changed = true;
  if (naming != kNamingLegacy && naming != kNamingEnhanced) return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    char16_t replaced = c;
    if (naming == kNamingLegacy) {
      if (i == 0 && !IsLetter(c)) replaced = u'0';
      if (i > 0 && !IsLetter(c) && !IsDigit(c) && c != u'_') replaced = u'_';
    } else {
      if (i == 0 && c == u'_') replaced = u'0';
      if (i > 0 && (c == u'.' || c == u'"')) replaced = u'_';
    }
    if (replaced != c) {
      name[i] = replaced;
      changed = true;
    }
  }
  return name;
}

ImportTarget::ImportTarget(const ImportOptions& options, CTagDatabaseContainer& container)
    : m_options(options), m_container(container) {}

bool ImportTarget::Taken(const CString& name) const {
  return m_names.count(Lower(std::u16string_view(name, static_cast<std::size_t>(name.GetLength())))) != 0;
}

void ImportTarget::Add(std::u16string_view imported, std::u16string_view description, std::optional<TagKind> kind) {
  if (!m_options.systemTags && !imported.empty() && imported.front() == u'$') return;
  const std::u16string importedName(imported);
  bool changed = false;
  const std::optional<std::u16string> made = ImportedTagName(imported, m_options.naming, changed);
  if (!made) return;
  CString name(made->c_str());
  if (Taken(name)) {
    if (!m_namer.Make(name, [this](const CString& candidate) { return Taken(candidate); })) {
      FwLogMessage(strings::kNameConflict, W(importedName));
      return;
    }
    changed = true;
  }
  m_names.insert(Lower(std::u16string_view(name, static_cast<std::size_t>(name.GetLength()))));
  if (changed) FwLogMessage(strings::kNameChanged, W(importedName), static_cast<const WCHAR*>(name));
  if (imported.size() > kMaxImportedAddress) {
    FwLogMessage(strings::kAddressTooLong, W(importedName));
    return;
  }
  if (!kind) {
    FwLogMessage(strings::kUnresolvedType, W(importedName));
    return;
  }
  GeneratedTagEntry entry;
  entry.name = name;
  entry.address = CString(importedName.c_str());
  if (m_options.descriptions)
    entry.description = CString(std::u16string(description.substr(0, kMaxDescription)).c_str());
  entry.dataType = kind->dataType;
  entry.scanRate = kImportedScanRateMs;
  entry.access = m_options.readOnlyModel ? 0 : kind->access;
  entry.scaledDataType = kScaledTypeOfImports;
  m_container.AddTag(entry);
}

void ImportCsvText(std::string_view text, ImportTarget& target) {
  const std::vector<std::string_view> lines = Lines(text);
  CsvReader reader(target, DetectDelimiter(lines));
  for (std::string_view line : lines) {
    if (!line.empty()) reader.Line(line);
  }
}

void ImportCsvFile(const std::u16string& path, ImportTarget& target) {
  std::ifstream file(nx::paths::ToOs(path), std::ios::binary);
  if (!file) {
    FwLogMessage(strings::kFileOpenFailed, W(path));
    return;
  }
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) throw std::ios_base::failure("read");
  } catch (const std::exception&) {
    FwLogMessage(strings::kFileException);
    return;
  }
  ImportCsvText(text, target);
}

}  // namespace nx::itclient
