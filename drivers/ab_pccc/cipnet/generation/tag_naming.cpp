/*
 * Expands a symbol into tags by walking its type depth first, building the group path, tag name
 * and controller address side by side. GenerateTag starts at the symbol, Expand runs over array
 * elements, and GenerateItem either adds one tag for an atomic type or passes each member to
 * GenerateMember, which leads back to Expand or GenerateItem. Names are made fit and shortened for
 * the server, while addresses keep the controller's spelling. The walk shares the rename sequence,
 * the count of visited items and the stack of types being expanded.
 */
#include "drivers/ab_pccc/cipnet/generation/tag_naming.h"

#include <algorithm>
#include <stdexcept>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {
namespace {

constexpr std::uint32_t kMaxDimension = 65536;
constexpr int kMaxGroupDepth = 6;  // a level is added while the depth is at most this
constexpr int kMaxCondensedSeparators = 6;
constexpr int kSequenceDigits = 5;
constexpr std::u16string_view kProgramScope = u"PROGRAM:";

// Widens char by char, which is right for ASCII only.
std::u16string Text(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// Pads but never cuts: 7 at width 3 gives "007", 123456 at width 5 stays whole, and width 0 means
// no padding.
std::u16string Padded(std::uint32_t value, int width) {
  std::string digits = std::to_string(value);
  if (width > 0 && digits.size() < static_cast<std::size_t>(width)) digits.insert(0, width - digits.size(), '0');
  return Text(digits);
}

// The first zero ends the list, so {4, 0, 3} counts as one dimension.
int DimensionCount(const Dimensions& d) { return d[0] == 0 ? 0 : d[1] == 0 ? 1 : d[2] == 0 ? 2 : 3; }

// "_x", "_x_y" or "_x_y_z".
std::u16string_view ArrayGroupSuffix(int count) {
  constexpr std::u16string_view kSuffixes[] = {u"", u"_x", u"_x_y", u"_x_y_z"};
  return kSuffixes[count];
}

using Indexes = std::array<std::uint32_t, 3>;

// The closing bracket is left to the caller: indexes 2 and 15 with widths 2 and 3, lead "[" and
// separator "," give "[02,015".
std::u16string JoinIndexes(const Indexes& at, int count, const std::array<int, 3>& widths, std::u16string_view lead,
                           std::u16string_view separator) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    text += i == 0 ? lead : separator;
    text += Padded(at[i], widths[i]);
  }
  return text;
}

// Calls `each` for every index combination below the limited dimensions, the last fastest.
template <typename Each>
void ForEachElement(const Dimensions& limited, int count, Each&& each) {
  Indexes at{};
  // An unused dimension counts as size 1, so its loop runs once with index 0 and the inner loops
  // are still reached.
  const auto size = [&](int i) { return i < count ? limited[i] : 1; };
  for (at[0] = 0; at[0] < size(0); ++at[0]) {
    for (at[1] = 0; at[1] < size(1); ++at[1]) {
      for (at[2] = 0; at[2] < size(2); ++at[2]) each(at);
    }
  }
}

// "_XX_YYY" or "[XX,YYY]": where the indexes of a shortened array name go.
std::u16string IndexPattern(const std::array<int, 3>& digits, bool underscore) {
  constexpr char16_t kLetters[] = {u'X', u'Y', u'Z'};
  std::u16string pattern = underscore ? u"" : u"[";
  for (int i = 0; i < 3 && digits[i] != -1; ++i) {
    if (underscore || i > 0) pattern += underscore ? u'_' : u',';
    pattern.append(static_cast<std::size_t>(digits[i]), kLetters[i]);
  }
  return underscore ? pattern : pattern + u']';
}

// The group path and name of a Condensed leaf, from its address.
std::pair<std::u16string, std::u16string> CondensedPlace(const std::u16string& address, const std::u16string& name) {
  // "Program:Main.Line.Speed" gives group "Program:Main\Line" and name "Speed". Without a dot the
  // group is empty and the given name is used. From the seventh separator on, dots become
  // underscores, which bounds the group depth.
  const std::size_t dot = address.rfind(u'.');
  if (dot == std::u16string::npos) return {u"", name};
  std::u16string group = address.substr(0, dot);
  int separators = 0;
  for (char16_t& c : group) {
    if (c != u'.') continue;
    c = ++separators <= kMaxCondensedSeparators ? u'\\' : u'_';
  }
  return {group, address.substr(dot + 1)};
}

}  // namespace

// A name or group level must not begin with an underscore, so "_Tmp" becomes "U_Tmp" and "A\_B"
// becomes "A\U_B". The front is tested after colons are replaced, so a leading colon gets the
// prefix as well.
std::u16string MakeServerName(std::u16string_view name, bool keepColons) {
  std::u16string text;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    text += c == u':' && !keepColons ? u'_' : c;
    if (c == u'\\' && i + 1 < name.size() && name[i + 1] == u'_') text += u'U';
  }
  if (!text.empty() && text.front() == u'_') text.insert(0, u"U");
  return text;
}

// Counts the digits of the size, not of the highest index: 10 elements give width 2 and names from
// 00 to 09. The result -1 marks an absent dimension for IndexPattern, ElementBase and Expand.
// Stopping at 7 digits also keeps the limit from overflowing.
int DigitCount(std::uint32_t size) {
  if (size == 0) return -1;
  int digits = 1;
  for (std::uint32_t limit = 10; digits < 7 && size >= limit; limit *= 10) ++digits;
  return digits;
}

struct TagGenerator::Item {
  const LogixDataType& type;
  std::u16string address;
  std::u16string fullName;  // made fit, not shortened
};

TagGenerator::TagGenerator(const TagGenerationSettings& settings, kit::TagBuilder& builder,
                           std::uint32_t& renameSequence, const DriverServices& services, SymbolSink symbols)
    : m_settings(settings),
      m_builder(builder),
      m_renameSequence(renameSequence),
      m_services(services),
      m_symbols(std::move(symbols)) {}

// With a limit of 20 and sequence 7, "Prgm_PackagingLineNorth" becomes "Prgm_PackagingL00007".
std::u16string TagGenerator::ScopeGroup(std::u16string_view program, std::uint32_t sectionSequence) {
  if (program.empty()) return u"Global";
  const std::u16string name = MakeServerName(u"Prgm_" + std::u16string(program), false);
  if (name.size() <= m_settings.maxNameLength) return name;
  const std::u16string key = kit::UpperAscii(name);
  // All symbols of a program must land in the same group, so the first short name is reused. This
  // also keeps the counter and the log to one entry for each renamed program.
  if (const auto found = m_shortGroups.find(key); found != m_shortGroups.end()) return found->second;
  const std::size_t keep = m_settings.maxNameLength > kSequenceDigits ? m_settings.maxNameLength - kSequenceDigits : 0;
  const std::u16string shortName = name.substr(0, keep) + Padded(sectionSequence, kSequenceDigits);
  ++m_renameSequence;
  m_shortGroups.emplace(key, shortName);
  CString text;
  text.Format(strings::Loaded(strings::kProgramGroupRenamed), name.c_str(), static_cast<int>(m_settings.maxNameLength),
              shortName.c_str());
  m_services.Log(text);
  return shortName;
}

// The reserve is the room that the caller's suffix will take. With a limit of 20 and a reserve of
// 4, a name of 18 characters keeps 11 and gains 5 digits, which makes 20 with the suffix. The
// number used is the one read on entry, so the group and the tags of one symbol share it although
// each shortening raises the counter.
std::u16string TagGenerator::Shorten(const std::u16string& name, int reserve, std::uint32_t entered) {
  const auto limit = static_cast<std::int64_t>(m_settings.maxNameLength);
  if (reserve + static_cast<std::int64_t>(name.size()) <= limit) return name;
  // Signed 64-bit arithmetic lets the difference go below zero, where it is clamped and only the
  // digits remain.
  const std::int64_t keep = std::max<std::int64_t>(limit - reserve - kSequenceDigits, 0);
  ++m_renameSequence;
  return name.substr(0, static_cast<std::size_t>(keep)) + Padded(entered, kSequenceDigits);
}

std::u16string TagGenerator::ElementBase(const std::u16string& name, const std::array<int, 3>& digits,
                                         std::uint32_t entered) {
  int reserve = 0;
  // One separator and the padded index for each dimension: widths 3 and 2 reserve 7, as "_000_00"
  // needs.
  for (int i = 0; i < 3 && digits[i] != -1; ++i) reserve += digits[i] + 1;
  std::u16string base = Shorten(name, reserve, entered);
  // Callers compare the result with the full name in the same way to learn whether it was
  // shortened.
  if (base == name) return base;
  CString text;
  const int limit = static_cast<int>(m_settings.maxNameLength);
  if (digits[0] == -1) {
    text.Format(strings::Loaded(strings::kTagRenamed), name.c_str(), limit, base.c_str());
  } else {
    const std::u16string pattern = IndexPattern(digits, m_settings.expanded);
    text.Format(strings::Loaded(strings::kArrayTagsRenamed), name.c_str(), pattern.c_str(), limit, base.c_str(),
                pattern.c_str());
  }
  m_services.Log(text);
  return base;
}

// The limit applies to each dimension separately, and zeros stay zero: with a limit of 100, {250,
// 4, 0} becomes {100, 4, 0}. Index widths are taken from the unlimited sizes, so those 100
// elements are still numbered with three digits.
Dimensions TagGenerator::Limited(const Dimensions& dimensions) const {
  Dimensions limited = dimensions;
  for (std::uint32_t& d : limited) {
    if (m_settings.elementLimit) d = std::min(d, *m_settings.elementLimit);
    d = std::min(d, kMaxDimension);
  }
  return limited;
}

// Symbols are registered without their program: "Program:Main.Line.Speed" is passed on as
// "Line.Speed".
void TagGenerator::Register(std::u16string_view address, const LogixDataType& type) {
  if (!m_symbols) return;
  const std::u16string upper = kit::UpperAscii(address);
  const std::size_t dot = address.find(u'.');
  if (upper.find(kProgramScope) != std::u16string::npos && dot != std::u16string_view::npos) {
    address = address.substr(dot + 1);
  }
  m_symbols(address, type);
}

void TagGenerator::GenerateTag(std::u16string_view scopeGroup, std::u16string_view name, const LogixDataType& type,
                               std::u16string_view description, const Dimensions& dimensions,
                               std::u16string_view program) {
  // Must be read before the first Shorten, which may raise the counter.
  const std::uint32_t entered = m_renameSequence;
  const int count = DimensionCount(dimensions);
  const std::array<int, 3> digits{count > 0 ? DigitCount(dimensions[0]) : -1,
                                  count > 1 ? DigitCount(dimensions[1]) : -1,
                                  count > 2 ? DigitCount(dimensions[2]) : -1};
  const std::u16string full = MakeServerName(name, false);
  const std::u16string address =
      program.empty() ? std::u16string(name) : u"Program:" + std::u16string(program) + u"." + std::u16string(name);
  std::u16string group(scopeGroup);
  // The scope group is level 1.
  int depth = 1;
  // A group of its own for an array or a structure, whose name is shortened on its own.
  if (count > 0) {
    // Two characters for each dimension are the length of the "_x" suffixes.
    group += u"\\" + Shorten(full, 2 * count, entered) + std::u16string(ArrayGroupSuffix(count));
    depth = 2;
  } else if (!IsAtomic(type)) {
    Register(name, type);
    group += u"\\" + Shorten(full, 0, entered);
    depth = 2;
  }
  const std::u16string base = ElementBase(full, digits, entered);
  const bool shortened = base != full;
  if (count > 0) {
    Expand({type, address, full}, group, depth, Limited(dimensions), digits, base, shortened, 0);
    return;
  }
  Register(address, type);
  // The group made above already belongs to this symbol, so GenerateItem is told not to add
  // another. A shortened tag carries its full name as description in place of the given one.
  GenerateItem(type, group, depth, base, address, shortened ? full : std::u16string(description), false, true, 0);
}

void TagGenerator::Expand(const Item& item, const std::u16string& group, int depth, const Dimensions& limited,
                          const std::array<int, 3>& digits, const std::u16string& base, bool shortened, int nesting) {
  const int count = digits[2] != -1 ? 3 : digits[1] != -1 ? 2 : 1;
  // Addresses take plain indexes while names take padded ones: element 7 of 12 is named "Buf_07"
  // or "Buf[07]" and addressed as "Buf[7]".
  const std::array<int, 3> unpadded{0, 0, 0};
  ForEachElement(limited, count, [&](const Indexes& at) {
    // Leaves this element only; the walk goes on over the rest without generating anything.
    if (Exhausted()) return;
    const std::u16string name = m_settings.expanded ? base + JoinIndexes(at, count, digits, u"_", u"_")
                                                    : base + JoinIndexes(at, count, digits, u"[", u",") + u"]";
    const std::u16string address = item.address + JoinIndexes(at, count, unpadded, u"[", u",") + u"]";
    const std::u16string description =
        shortened ? item.fullName + JoinIndexes(at, count, digits, u"_", u"_") : std::u16string();
    Register(address, item.type);
    // Elements share the array's group, so an element that is a structure must open a group of its
    // own.
    GenerateItem(item.type, group, depth, name, address, description, false, false, nesting);
  });
}

void TagGenerator::GenerateItem(const LogixDataType& type, const std::u16string& group, int depth,
                                const std::u16string& name, const std::u16string& address,
                                const std::u16string& description, bool isString, bool keepGroup, int nesting) {
  if (Exhausted()) return;
  // Structures count as well as tags.
  ++m_visited;
  if (IsAtomic(type)) {
    // Condensed mode ignores the group built during the walk and derives the place from the
    // address. Its colons survive, because the names below are made fit with colons kept.
    auto [path, leaf] = m_settings.expanded ? std::pair{group, name} : CondensedPlace(address, name);
    GeneratedTagEntry entry;
    entry.groupPath = MakeServerName(path, true).c_str();
    entry.name = MakeServerName(leaf, true).c_str();
    entry.address = address.c_str();
    entry.description = description.c_str();
    entry.dataType = isString ? DATATYPE_STRING : static_cast<DATATYPE>(type.ServerDataType());
    entry.scanRate = m_settings.scanRateMs;
    entry.access = m_settings.access;
    entry.respectFlag = 1;
    entry.scaledDataType = DATATYPE_DOUBLE;
    m_builder.Add(std::move(entry));
    return;
  }
  // A type already on the stack would contain itself and recurse without end. Either condition
  // drops the structure without a tag.
  if (nesting >= m_settings.maxNesting ||
      std::find(m_expanding.begin(), m_expanding.end(), &type) != m_expanding.end()) {
    return;
  }
  std::u16string inner = group;
  if (!keepGroup) {
    // Past the deepest level the members go into the enclosing group, while the depth keeps
    // counting.
    if (depth <= kMaxGroupDepth) inner += u"\\" + name;
    ++depth;
  }
  m_expanding.push_back(&type);
  for (const auto& member : type.MembersFromHead()) GenerateMember(*member, inner, depth, address, nesting + 1);
  // Taken off again so that a sibling of the same type can be expanded.
  m_expanding.pop_back();
}

void TagGenerator::GenerateMember(const LogixTypeMember& member, const std::u16string& group, int depth,
                                  const std::u16string& parentAddress, int nesting) {
  if (member.type == nullptr) throw std::invalid_argument("a structure member without a type");
  const LogixDataType& type = *member.type;
  // An array member of a string structure is not expanded: DATA of 82 characters becomes one
  // string tag with an address ending in "DATA/82".
  const bool stringPart = member.owner != nullptr && member.owner->IsStringFamily();
  const int count = stringPart ? 0 : DimensionCount(member.dimensions);
  const std::array<int, 3> digits{count > 0 ? DigitCount(member.dimensions[0]) : -1,
                                  count > 1 ? DigitCount(member.dimensions[1]) : -1,
                                  count > 2 ? DigitCount(member.dimensions[2]) : -1};
  const std::uint32_t entered = m_renameSequence;
  const std::u16string full = MakeServerName(member.name, false);
  const std::u16string address = parentAddress + u"." + member.name;
  std::u16string inner = group;
  int innerDepth = depth;
  if (count > 0) {
    const std::u16string groupBase = Shorten(full, 2 * count, entered);
    if (depth <= kMaxGroupDepth) inner += u"\\" + groupBase + std::u16string(ArrayGroupSuffix(count));
    ++innerDepth;
  } else if (!IsAtomic(type)) {
    Register(address, type);
    const std::u16string groupBase = Shorten(full, 0, entered);
    if (depth <= kMaxGroupDepth) inner += u"\\" + groupBase;
    ++innerDepth;
  }
  const Dimensions limited = Limited(member.dimensions);
  const std::u16string base = ElementBase(full, digits, entered);
  const bool shortened = base != full;
  if (count > 0) {
    Expand({type, address, full}, inner, innerDepth, limited, digits, base, shortened, nesting);
    return;
  }
  // The length in the address is the limited one, so an element limit of 50 gives "/50". Other
  // members of a string structure, such as a DINT length, become ordinary tags.
  const bool isString = stringPart && type.ServerDataType() == DATATYPE_CHAR && limited[0] > 0;
  const std::u16string leafAddress = isString ? address + u"/" + Text(std::to_string(limited[0])) : address;
  Register(leafAddress, type);
  // Nesting was raised by the enclosing structure and passes on unchanged, so array levels do not
  // count towards the maximum.
  GenerateItem(type, inner, innerDepth, base, leafAddress, shortened ? full : std::u16string(), isString, true,
               nesting);
}

}  // namespace nx::cipnet
