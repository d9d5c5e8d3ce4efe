#include "drivers/kit/jobs/concept_record.h"

#include <array>

#include "drivers/kit/text/csv_fields.h"

namespace nx::kit {
namespace {

bool IsLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

struct TypeEntry {
  std::u16string_view name;
  DATATYPE type;
};

constexpr std::array<TypeEntry, 9> kTypes{{
    {u"BOOL", DATATYPE_BOOLEAN},
    {u"DINT", DATATYPE_LONG},
    {u"INT", DATATYPE_SHORT},
    {u"REAL", DATATYPE_FLOAT},
    {u"UDINT", DATATYPE_DWORD},
    {u"UINT", DATATYPE_WORD},
    {u"WORD", DATATYPE_WORD},
    {u"BYTE", DATATYPE_WORD},
    {u"TIME", DATATYPE_DWORD},
}};

bool SameWithoutCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::size_t Limit(int field) { return kFieldLimits[field - 1]; }

}  // namespace

ConceptRecord ParseConceptRecord(std::u16string_view line) {
  ConceptRecord record;
  nx::kit::CsvFieldReader<char16_t> reader(line, u';');
  std::u16string kind;
  std::u16string unused;
  std::u16string* const fields[] = {&kind, &record.name, &record.type, &record.address, &unused};
  for (int number = 1; number <= 5; ++number) {
    if (reader.Next(Limit(number), *fields[number - 1]) != nx::kit::CsvField::Ok) {
      record.outcome = ConceptRecord::Outcome::BadField;
      record.badField = number;
      return record;
    }
    if (number == 1 && !kind.empty() && (kind[0] == u'S' || kind[0] == u's')) return record;
    if (number == 4 && record.address.empty()) return record;
  }
  record.descriptionCut = reader.Next(Limit(6), record.description) == nx::kit::CsvField::TooLong;
  record.outcome = ConceptRecord::Outcome::Tag;
  return record;
}

std::optional<DATATYPE> ConceptDataType(std::u16string_view typeName) {
  for (const TypeEntry& entry : kTypes) {
    if (SameWithoutCase(entry.name, typeName)) return entry.type;
  }
  return std::nullopt;
}

std::u16string FixTagName(std::u16string_view name) {
  std::u16string fixed(name);
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (i == 0) {
      if (!IsLetterOrDigit(fixed[i])) fixed[i] = u'0';
    } else if (!IsLetterOrDigit(fixed[i]) && fixed[i] != u'_') {
      fixed[i] = u'_';
    }
  }
  return fixed;
}

bool IsWritableAddress(std::u16string_view address) {
  return address.empty() || (address[0] != u'1' && address[0] != u'3');
}

}  // namespace nx::kit
