/*
 * Turns the text of a data file into point tables and answers lookups in them. A loader takes the
 * records in file order, checks each completely and only then stores it, so a refused line leaves
 * a problem and no trace in the tables. Point types are kept sorted by number, while the parameter
 * entries lie in separate sets that several types can share. Entry sizes depend on the entries
 * that follow, so they are worked out once, after the last line.
 */
#include "drivers/honeywell_roc/common/roc/point_tables.h"

#include <algorithm>
#include <string>

#include "drivers/honeywell_roc/common/roc/data_lines.h"
#include "platform/text/utf.h"

namespace nx::roc {
namespace {

constexpr std::int64_t kHighestType = 255;
constexpr std::int64_t kHighestParameter = 255;
constexpr std::int64_t kHighestOffset = 0xFFFF;
constexpr std::int64_t kHighestMask = 0xFFFF;
constexpr std::int64_t kByteBits = 8;
// Counts include the record's keyword, so this is also the index at which the options start.
constexpr std::size_t kPointFields = 3;
constexpr std::size_t kParamFields = 9;
constexpr int kOtherBytes = 10;
constexpr int kReferenceBytes = 3;  // a point reference: type, logical number, parameter

// DATATYPE_DEFAULT counts as no type, so an entry can never be stored with it.
std::optional<DATATYPE> TypeNamed(const std::string& name) {
  const std::u16string wide = text::Utf8ToUtf16(name);
  const DATATYPE type = ParseDataTypeName(wide.c_str());
  if (type == DATATYPE_DEFAULT) return std::nullopt;
  return type;
}

// Good for one text, since Load moves the result out. Each record handler stops at its first
// problem, so a line adds at most one.
class Loader {
 public:
  LoadedTables Load(std::string_view text) {
    for (const DataLine& line : DataLines(text)) {
      m_line = line.number;
      // Tested first, because the fields of a line that could not be split are not to be relied
      // on.
      if (!line.problem.empty()) {
        Refuse(line.problem);
      } else if (line.fields[0] == "point") {
        Point(line.fields);
      } else if (line.fields[0] == "param") {
        Param(line.fields);
      } else {
        Refuse("the record \"" + line.fields[0] + "\" is neither point nor param");
      }
    }
    m_result.tables.Settle();
    return std::move(m_result);
  }

 private:
  void Refuse(std::string reason) { m_result.problems.push_back({m_line, std::move(reason)}); }

  // Leaves `out` as it was on failure. The cast does no check of its own, so `low` and `high` must
  // lie within T.
  template <class T>
  bool Number(const std::string& field, std::int64_t low, std::int64_t high, const char* what, T& out) {
    const auto value = WholeNumber(field, low, high);
    if (!value) {
      Refuse(std::string(what) + " \"" + field + "\" is not a number from " + std::to_string(low) + " to " +
             std::to_string(high));
      return false;
    }
    out = static_cast<T>(*value);
    return true;
  }

  void Point(const std::vector<std::string>& f) {
    if (f.size() < kPointFields) {
      Refuse("a point needs its type and model mask");
      return;
    }
    if (const auto unknown = UnknownOption(f, kPointFields, {"set", "name"})) {
      Refuse("unknown option \"" + *unknown + "\"");
      return;
    }
    PointType type;
    if (!Number(f[1], 0, kHighestType, "the point type", type.number) ||
        !Number(f[2], 0, kHighestMask, "the model mask", type.modelMask)) {
      return;
    }
    type.parameterSet = type.number;
    if (const auto set = OptionOf(f, kPointFields, "set")) {
      if (!Number(*set, 0, kHighestType, "the set", type.parameterSet)) return;
      // A set must belong to a type that owns it, so sharing never chains. With 10 owning its
      // parameters, 11 may say set=10, but 12 may not say set=11, because type 11's set is 10.
      // Naming its own number is the same as leaving the option out.
      const PointType* owner = m_result.tables.Find(type.parameterSet);
      if (type.parameterSet != type.number && (owner == nullptr || owner->parameterSet != owner->number)) {
        Refuse("the set of point type " + *set + " is not declared before it");
        return;
      }
    }
    if (const auto name = OptionOf(f, kPointFields, "name")) type.name = *name;
    if (!m_result.tables.Declare(type)) Refuse("point type " + f[1] + " is declared twice");
  }

  void Param(const std::vector<std::string>& f) {
    if (f.size() < kParamFields) {
      Refuse("a param needs its type, first, count, data type, bits, offset, model mask and write mask");
      return;
    }
    if (const auto unknown = UnknownOption(f, kParamFields, {"ref3", "version", "name"})) {
      Refuse("unknown option \"" + *unknown + "\"");
      return;
    }
    int pointType = 0;
    ParameterEntry entry;
    // The order matters: the limit of the count uses the first parameter read just before it. With
    // first 250 the count may be at most 6, which covers 250 to 255.
    if (!Number(f[1], 0, kHighestType, "the point type", pointType) ||
        !Number(f[2], 0, kHighestParameter, "the first parameter", entry.first) ||
        !Number(f[3], 1, kHighestParameter + 1 - entry.first, "the count", entry.count) ||
        !Number(f[6], 0, kHighestOffset, "the offset", entry.offset) ||
        !Number(f[7], 0, kHighestMask, "the model mask", entry.modelMask) ||
        !Number(f[8], 0, kHighestMask, "the write mask", entry.writeMask)) {
      return;
    }
    const auto type = TypeNamed(f[4]);
    if (!type) {
      Refuse("\"" + f[4] + "\" is no data type");
      return;
    }
    entry.type = *type;
    // "-" leaves kNoBits in place.
    if (f[5] != "-" && !Number(f[5], 1, kByteBits, "the bits", entry.bits)) return;
    if (entry.bits != kNoBits && entry.type != DATATYPE_BYTE && entry.type != DATATYPE_CHAR) {
      Refuse("only a byte parameter has bits");
      return;
    }
    entry.threeBytes = OptionOf(f, kParamFields, "ref3").has_value();
    if (entry.threeBytes && entry.type != DATATYPE_DWORD) {
      Refuse("only a DWord travels as 3 bytes");
      return;
    }
    if (const auto version = OptionOf(f, kParamFields, "version")) {
      const auto number = DecimalNumber(*version);
      if (!number) {
        Refuse("the version \"" + *version + "\" is no decimal number");
        return;
      }
      entry.minVersion = static_cast<float>(*number);
    }
    if (const auto name = OptionOf(f, kParamFields, "name")) entry.name = *name;
    // Add ignores a type that has no set of its own, so without this test such an entry would
    // vanish with no problem reported.
    const PointType* owner = m_result.tables.Find(pointType);
    if (owner == nullptr || owner->parameterSet != pointType) {
      Refuse("point type " + f[1] + " is not declared with parameters of its own");
      return;
    }
    // Comparing with the last entry is enough, since the earlier ones passed the same test. Equal
    // offsets are allowed, so several entries can describe the same place.
    const auto entries = m_result.tables.ParametersOf(*owner);
    if (!entries.empty() && entries.back().offset > entry.offset) {
      Refuse("the offset " + f[6] + " lies before the entry above it");
      return;
    }
    m_result.tables.Add(pointType, entry);
  }

  LoadedTables m_result;
  int m_line = 0;
};

}  // namespace

int ElementBytes(DATATYPE type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 2;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_DATE:
      return 4;
    default:
      return kOtherBytes;
  }
}

// The binary search relies on the order Declare keeps. The pointer holds only until the next
// Declare, which may move the elements.
const PointType* PointTables::Find(int pointType) const {
  const auto found = std::lower_bound(m_types.begin(), m_types.end(), pointType,
                                      [](const PointType& type, int number) { return type.number < number; });
  return found != m_types.end() && found->number == pointType ? &*found : nullptr;
}

// The span points into the set itself, so a later Add to that set can invalidate it.
std::span<const ParameterEntry> PointTables::ParametersOf(const PointType& type) const {
  const Set* set = SetOf(type.parameterSet);
  return set != nullptr ? std::span<const ParameterEntry>(set->entries) : std::span<const ParameterEntry>();
}

// A number already declared is refused and the first declaration stays. Only a type that owns its
// parameters gets a set.
bool PointTables::Declare(const PointType& type) {
  if (Find(type.number) != nullptr) return false;
  m_types.insert(std::upper_bound(m_types.begin(), m_types.end(), type.number,
                                  [](int number, const PointType& t) { return number < t.number; }),
                 type);
  if (type.parameterSet == type.number) m_sets.push_back({type.number, {}});
  return true;
}

void PointTables::Add(int pointType, const ParameterEntry& entry) {
  if (Set* set = SetOf(pointType)) set->entries.push_back(entry);
}

// The distance to the next higher offset gives the size, so a type with no fixed length gets its
// real one: at offset 10 with the next at 30, a single parameter takes 20 bytes, not the default
// 10. Entries with equal offsets are passed over: at 4, 4 and 8, both of the first two get 4.
void PointTables::Settle() {
  for (Set& set : m_sets) {
    auto& entries = set.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ParameterEntry& entry = entries[i];
      const auto next = std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(),
                                     [&](const ParameterEntry& e) { return e.offset > entry.offset; });
      // Counts only where no higher offset follows: 2 DWords then take 8 bytes, or 6 with ref3.
      const int element = entry.threeBytes ? kReferenceBytes : ElementBytes(entry.type);
      entry.size = next != entries.end() ? next->offset - entry.offset : element * entry.count;
    }
  }
}

PointTables::Set* PointTables::SetOf(int pointType) {
  const auto found = std::find_if(m_sets.begin(), m_sets.end(), [&](const Set& s) { return s.pointType == pointType; });
  return found != m_sets.end() ? &*found : nullptr;
}

// The search changes nothing, so the const form can borrow it; the result is const again on
// return.
const PointTables::Set* PointTables::SetOf(int pointType) const {
  return const_cast<PointTables*>(this)->SetOf(pointType);
}

LoadedTables LoadPointTables(std::string_view text) { return Loader().Load(text); }

}  // namespace nx::roc
