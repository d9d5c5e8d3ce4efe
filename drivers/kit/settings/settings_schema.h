// A settings class described once, as a table of its fields, from which the versioned binary
// record, the XML element and the summary text are all read and written, so that the three
// cannot drift apart.
//
// The table lists the fields in the order of the XML (groups in the order they first appear,
// elements in table order) and of the summary (unless fields give summary keys); each field
// says where it sits in the binary record (its slot) and from which record version on (and
// until which version) it is there. What no field kind expresses in the record (a repeated
// record) is a part the settings class reads and writes itself at its slot, and likewise in the
// XML (a value kept one element a character) at the field's place in its group. A
// field whose width changes with the version is two entries for the same member, each with its
// versions; a value an old record holds and a new one no longer does is an entry without a
// member, with a hook that takes the value read. Secret text is sealed in the record from the
// version that seals it (older records hold it plain) through the settings object's sealing.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CFile;
class IXmlFile;

namespace nx::kit {

// How a field is kept in the binary record.
enum class RecordKind : std::uint8_t {
  None,    // not in the record (XML or memory only)
  Flag,    // one byte; any byte other than 0 reads as set
  Byte,    // one byte, its value (a character, a small number)
  Word,    // 16 bits
  Dword,   // 32 bits
  Text,    // a file string
  Sealed,  // a file string holding the sealed form of secret text
  Part,    // a part the settings class reads and writes itself (RecordPart)
};

// How a field is kept in the XML.
enum class XmlKind : std::uint8_t {
  None,    // not in the XML (binary or memory only)
  Bool,    // "true"/"false"; a number member holds 1 or 0
  Number,  // a 32-bit number
  Text,
  Bit,     // "true"/"false" for the bits of `mask` of a number member
  Choice,  // one of the field's spellings, the number member its index
  Single,  // a floating-point number; the member holds the bits of its IEEE single (SingleMember)
  Sealed,  // secret text in its sealed form (the settings object's sealing), plain text read as it is
  Part,    // elements the settings class reads and writes itself (XmlPart), at the field's place
};

// How a field reads when its XML group, or its element in a group that is there, is absent.
enum class Absent : std::uint8_t {
  Keep,     // the value it has
  Default,  // the default of a new record
};

// The several spellings of an enumeration's values (the first of each is written; any of
// them, in any case, reads) and the value that unknown text reads as. The summary shows a
// value's text of the module's string table where it has one, else its first spelling.
struct Spelling {
  std::int64_t value = 0;
  std::u16string_view names[3] = {};
  UINT summaryText = 0;
};

struct Choices {
  std::span<const Spelling> spellings;
  std::int64_t unknown = 0;
  // Text of no spelling refuses the whole XML (`unknown` then being a value no spelling has).
  bool refuseUnknown = false;
};

// A member reached through functions, for members of other types (enumerations).
template <class S>
struct Accessor {
  std::int64_t (*get)(const S&) = nullptr;
  void (*set)(S&, std::int64_t) = nullptr;
};

// The member a field reads and writes: at most one of these is set (none: a value kept by no
// member).
template <class S>
struct MemberRef {
  bool S::*flag = nullptr;
  std::uint8_t S::*u8 = nullptr;
  std::uint16_t S::*u16 = nullptr;
  std::uint32_t S::*u32 = nullptr;
  std::int32_t S::*i32 = nullptr;
  CString S::*text = nullptr;
  std::u16string S::*wide = nullptr;
  Accessor<S> accessor{};

  constexpr bool Empty() const {
    return flag == nullptr && u8 == nullptr && u16 == nullptr && u32 == nullptr && i32 == nullptr && text == nullptr &&
           wide == nullptr && accessor.get == nullptr;
  }
  constexpr bool IsText() const { return text != nullptr || wide != nullptr; }
};

// The summary line of a field.
enum class SummaryKind : std::uint8_t {
  None,
  Choice,   // `id` when set, `offId` when clear
  Format,   // `id` formatted with the value (%d, or %s for text and a choice's spelling, also of a
            // choice kept in no XML), or with the values of `count` fields from this one
  Label,    // `id`, then the value as text (a choice's spelling) and a line end
  Address,  // `id` formatted with the four octets of an IPv4 address, first octet in the high byte
};

// A part of the binary record that no field kind expresses (a repeated record with its count
// and checks), read and written by the settings class's own functions at its field's slot.
template <class S>
struct RecordPart {
  // Reads the part of a record of `version`; throws as the record layer does when the record
  // is short or unusable.
  void (*read)(CFile* file, WORD version, S& settings) = nullptr;
  void (*write)(CFile* file, const S& settings) = nullptr;
  bool (*same)(const S& a, const S& b) = nullptr;  // whether the part of the two is equal
  void (*copy)(const S& from, S& to) = nullptr;    // the part of `from` into `to`
};

// Elements of the XML that no field kind expresses (a value written one element a character),
// read and written by the settings class's own functions in their group at the field's place.
template <class S>
struct XmlPart {
  // Reads the part from `group` (null: the group is absent) into `settings`, `defaults` being a
  // new record's; false refuses the whole XML.
  bool (*read)(IXmlFile* xml, void* group, const WCHAR* prefix, const S& defaults, S& settings) = nullptr;
  bool (*write)(IXmlFile* xml, void* group, const WCHAR* prefix, const S& settings) = nullptr;
};

inline constexpr WORD kNoVersion = 0xFFFF;
// Record slots: fields are written in slot order; a field without a slot is not in the record.
inline constexpr int kNoSlot = -1;

template <class S>
struct Field {
  MemberRef<S> member{};

  RecordKind record = RecordKind::None;
  int slot = kNoSlot;
  WORD since = 0;                               // the first record version that holds it
  WORD until = kNoVersion;                      // the first record version that no longer does
  WORD sealedSince = kNoVersion;                // Sealed: older records hold the text plain
  void (*dropped)(S&, std::int64_t) = nullptr;  // a memberless entry: takes the value read
  const RecordPart<S>* part = nullptr;          // RecordKind::Part

  XmlKind xml = XmlKind::None;
  const XmlPart<S>* xmlPart = nullptr;  // XmlKind::Part
  const WCHAR* group = nullptr;         // null: an element of the settings object's own element
  const WCHAR* element = nullptr;
  DWORD mask = 0;     // XmlKind::Bit
  Choices choices{};  // XmlKind::Choice
  Absent absentGroup = Absent::Keep;
  Absent absentElement = Absent::Keep;
  std::uint32_t omitFor = 0;  // variants (models) for which the element is not written

  // Clamped into [low, high] and rounded down to a multiple of `multiple` wherever a value
  // comes in (the record, the XML, Set).
  std::optional<std::int64_t> low;
  std::optional<std::int64_t> high;
  std::int64_t multiple = 1;

  bool whileInUse = false;  // may change while the owner is in use

  SummaryKind summary = SummaryKind::None;
  UINT id = 0;
  UINT offId = 0;
  int count = 1;
  UINT heading = 0;  // a line written before this field's
  // The summary line (and heading) only when one of these conditions holds; the settings
  // object says which hold (by default the bit of its variant). 0: always.
  std::uint32_t summaryWhen = 0;
  // Where the line sits in the summary: lines go by this key, in table order among equal keys,
  // for a summary whose order differs from the XML's.
  int summaryAt = 0;
  // A text longer than this many characters shows as "..." and its last ones. 0: all of it.
  int summaryTail = 0;

  // Builders, so that a table reads one field to a line.
  constexpr Field InRecord(RecordKind kind, int at, WORD from = 0, WORD to = kNoVersion) const {
    return With(&Field::record, kind).With(&Field::slot, at).With(&Field::since, from).With(&Field::until, to);
  }
  constexpr Field SealedFrom(WORD version) const { return With(&Field::sealedSince, version); }
  constexpr Field InXml(XmlKind kind, const WCHAR* inGroup, const WCHAR* name) const {
    return With(&Field::xml, kind).With(&Field::group, inGroup).With(&Field::element, name);
  }
  constexpr Field InXmlPart(const XmlPart<S>* hooks, const WCHAR* inGroup) const {
    return With(&Field::xml, XmlKind::Part).With(&Field::xmlPart, hooks).With(&Field::group, inGroup);
  }
  constexpr Field Bits(DWORD bits) const { return With(&Field::mask, bits); }
  constexpr Field OneOf(Choices spelled) const { return With(&Field::choices, spelled); }
  constexpr Field WhenAbsent(Absent whenGroupAbsent, Absent whenElementAbsent = Absent::Keep) const {
    return With(&Field::absentGroup, whenGroupAbsent).With(&Field::absentElement, whenElementAbsent);
  }
  constexpr Field OmittedFor(std::uint32_t variants) const { return With(&Field::omitFor, variants); }
  constexpr Field Clamped(std::int64_t from, std::int64_t to, std::int64_t step = 1) const {
    return With(&Field::low, std::optional<std::int64_t>(from))
        .With(&Field::high, std::optional<std::int64_t>(to))
        .With(&Field::multiple, step);
  }
  constexpr Field AtMost(std::int64_t to) const { return With(&Field::high, std::optional<std::int64_t>(to)); }
  constexpr Field WhileInUse() const { return With(&Field::whileInUse, true); }
  constexpr Field Choice(UINT onText, UINT offText) const {
    return With(&Field::summary, SummaryKind::Choice).With(&Field::id, onText).With(&Field::offId, offText);
  }
  constexpr Field Format(UINT text, int fields = 1) const {
    return With(&Field::summary, SummaryKind::Format).With(&Field::id, text).With(&Field::count, fields);
  }
  constexpr Field Label(UINT text) const { return With(&Field::summary, SummaryKind::Label).With(&Field::id, text); }
  constexpr Field Address(UINT text) const {
    return With(&Field::summary, SummaryKind::Address).With(&Field::id, text);
  }
  constexpr Field SummaryTail(int characters) const { return With(&Field::summaryTail, characters); }
  constexpr Field Heading(UINT text) const { return With(&Field::heading, text); }
  constexpr Field SummaryWhen(std::uint32_t conditions) const { return With(&Field::summaryWhen, conditions); }
  constexpr Field SummaryAt(int key) const { return With(&Field::summaryAt, key); }
  constexpr Field InPart(const RecordPart<S>* hooks, int at, WORD from = 0, WORD to = kNoVersion) const {
    return InRecord(RecordKind::Part, at, from, to).With(&Field::part, hooks);
  }

  template <class T, class V>
  constexpr Field With(T Field::*member, V value) const {
    Field f = *this;
    f.*member = static_cast<T>(value);
    return f;
  }
};

// A field of member `m`.
template <class S, class T>
constexpr Field<S> Member(T S::*m) {
  Field<S> f;
  if constexpr (std::is_same_v<T, bool>) {
    f.member.flag = m;
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    f.member.u8 = m;
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    f.member.u16 = m;
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    f.member.u32 = m;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    f.member.i32 = m;
  } else if constexpr (std::is_same_v<T, CString>) {
    f.member.text = m;
  } else {
    static_assert(std::is_same_v<T, std::u16string>, "a member of another type needs an Accessor (EnumMember)");
    f.member.wide = m;
  }
  return f;
}
template <class S>
constexpr Field<S> Member(Accessor<S> accessor) {
  Field<S> f;
  f.member.accessor = accessor;
  return f;
}
// A value old records hold that no member keeps; `take` receives it (null: dropped).
template <class S>
constexpr Field<S> Dropped(void (*take)(S&, std::int64_t) = nullptr) {
  Field<S> f;
  f.dropped = take;
  return f;
}

// A part of the record (RecordKind::Part) that no member holds alone.
template <class S>
constexpr Field<S> Part() {
  return Field<S>{};
}

// One table of several parts (parts a family shares, then the driver's own).
template <class S, std::size_t... N>
constexpr auto JoinFields(const std::array<Field<S>, N>&... parts) {
  std::array<Field<S>, (N + ...)> all{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return all;
}

// The bit of a variant (model index) for OmittedFor.
constexpr std::uint32_t VariantBit(int variant) { return std::uint32_t{1} << variant; }

// What an enumeration member looks like as a number.
template <auto M, class S, class E>
constexpr Accessor<S> EnumAccessorOf(E S::*) {
  return {[](const S& s) { return static_cast<std::int64_t>(s.*M); },
          [](S& s, std::int64_t v) { s.*M = static_cast<E>(v); }};
}
template <auto M>
constexpr auto EnumMember() {
  return Member(EnumAccessorOf<M>(M));
}

// A 32-bit floating-point member, seen by the table as the bits of its IEEE single: a
// RecordKind::Dword field writes those bits as they are, XmlKind::Single the number they hold.
template <auto M, class S>
constexpr Accessor<S> SingleAccessorOf(float S::*) {
  return {[](const S& s) { return static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(s.*M)); },
          [](S& s, std::int64_t v) { s.*M = std::bit_cast<float>(static_cast<std::uint32_t>(v)); }};
}
template <auto M>
constexpr auto SingleMember() {
  return Member(SingleAccessorOf<M>(M));
}

// Seals and opens secret text (nx::odbc::PasswordProtection is one).
class SecretSealing {
 public:
  virtual ~SecretSealing() = default;
  // The sealed text, or nothing when it cannot be sealed (the record is then not written).
  virtual std::optional<CString> Seal(const CString& secret) = 0;
  virtual CString Open(const CString& stored) = 0;
};

// The schema of a settings class.
template <class S>
struct Schema {
  std::span<const Field<S>> fields;
  WORD version = 0;                   // the record version saved
  const WCHAR* recordName = nullptr;  // a name written before the record; a load that finds
                                      // another name there rewinds and reads nothing
  // Fixes a record of an older version up after it is read (the fields it lacks hold the
  // defaults of a new record).
  void (*fixUp)(S& settings, WORD version) = nullptr;
  // A record name that cannot be read (the file ends before it) rewinds as another name does,
  // rather than failing the load.
  bool unreadableNameRewinds = false;
};

// ---- what the table yields: values of one field ----

namespace schema {

// The field's value as a number (text members: 0).
template <class S>
std::int64_t NumberOf(const Field<S>& f, const S& s) {
  const MemberRef<S>& m = f.member;
  if (m.flag != nullptr) return s.*m.flag ? 1 : 0;
  if (m.u8 != nullptr) return s.*m.u8;
  if (m.u16 != nullptr) return s.*m.u16;
  if (m.u32 != nullptr) return s.*m.u32;
  if (m.i32 != nullptr) return s.*m.i32;
  if (m.accessor.get != nullptr) return m.accessor.get(s);
  return 0;
}

template <class S>
void SetNumber(const Field<S>& f, S& s, std::int64_t value) {
  const MemberRef<S>& m = f.member;
  if (m.flag != nullptr) s.*m.flag = value != 0;
  if (m.u8 != nullptr) s.*m.u8 = static_cast<std::uint8_t>(value);
  if (m.u16 != nullptr) s.*m.u16 = static_cast<std::uint16_t>(value);
  if (m.u32 != nullptr) s.*m.u32 = static_cast<std::uint32_t>(value);
  if (m.i32 != nullptr) s.*m.i32 = static_cast<std::int32_t>(value);
  if (m.accessor.set != nullptr) m.accessor.set(s, value);
  if (m.Empty() && f.dropped != nullptr) f.dropped(s, value);
}

// Whether a settings class can hold a member of type T at all: one smaller than a T holds none,
// and its text paths are left out (the optimiser would otherwise see string copies that reach
// past the end of the object, on paths that a null member pointer never takes).
template <class S, class T>
inline constexpr bool kMayHold = sizeof(S) >= sizeof(T);

template <class S>
CString TextOf(const Field<S>& f, const S& s) {
  if constexpr (kMayHold<S, CString>) {
    if (f.member.text != nullptr) return s.*f.member.text;
  }
  if constexpr (kMayHold<S, std::u16string>) {
    if (f.member.wide != nullptr) return CString((s.*f.member.wide).c_str());
  }
  return {};
}

template <class S>
void SetText(const Field<S>& f, S& s, const CString& text) {
  if constexpr (kMayHold<S, CString>) {
    if (f.member.text != nullptr) s.*f.member.text = text;
  }
  if constexpr (kMayHold<S, std::u16string>) {
    if (f.member.wide != nullptr) {
      s.*f.member.wide = std::u16string(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
    }
  }
}

template <class S>
bool IsText(const Field<S>& f) {
  return f.member.IsText();
}

// The value into the field's range.
template <class S>
std::int64_t Clamp(const Field<S>& f, std::int64_t value) {
  if (f.low && value < *f.low) value = *f.low;
  if (f.high && value > *f.high) value = *f.high;
  if (f.multiple > 1) value -= value % f.multiple;
  return value;
}

template <class S>
void ClampInPlace(const Field<S>& f, S& s) {
  if (f.low || f.high || f.multiple > 1) SetNumber(f, s, Clamp(f, NumberOf(f, s)));
}

// Whether the field is in a record of `version`.
template <class S>
bool InRecord(const Field<S>& f, WORD version) {
  return f.record != RecordKind::None && f.slot != kNoSlot && version >= f.since && version < f.until;
}

}  // namespace schema

// Every clamp of the table applied to `s`.
template <class S>
void ClampAll(const Schema<S>& schema, S& s) {
  for (const Field<S>& f : schema.fields) schema::ClampInPlace(f, s);
}

// Whether two settings differ in any field of the table (the fields `onlyInUse` false; with
// it, the fields that may not change while in use).
template <class S>
bool Differ(const Schema<S>& schema, const S& a, const S& b, bool onlyFixedInUse = false) {
  for (const Field<S>& f : schema.fields) {
    if (onlyFixedInUse && f.whileInUse) continue;
    if (f.part != nullptr) {
      if (!f.part->same(a, b)) return true;
      continue;
    }
    if (f.member.Empty()) continue;
    if (schema::IsText(f) ? schema::TextOf(f, a) != schema::TextOf(f, b)
                          : schema::NumberOf(f, a) != schema::NumberOf(f, b)) {
      return true;
    }
  }
  return false;
}

// `to` with the fields that may change while in use taken from `from`.
template <class S>
void CopyInUseFields(const Schema<S>& schema, const S& from, S& to) {
  for (const Field<S>& f : schema.fields) {
    if (!f.whileInUse) continue;
    if (f.part != nullptr) {
      f.part->copy(from, to);
    } else if (schema::IsText(f)) {
      schema::SetText(f, to, schema::TextOf(f, from));
    } else {
      schema::SetNumber(f, to, schema::NumberOf(f, from));
    }
  }
}

// ---- the binary record, the XML and the summary, type-erased below ----

namespace schema {

// One field seen without its settings class: what the readers and writers need.
struct FieldView {
  RecordKind record;
  XmlKind xml;
  WORD sealedSince;
  const WCHAR* group;
  const WCHAR* element;
  DWORD mask;
  Choices choices;
  SummaryKind summary;
  UINT id;
  UINT offId;
  int count;
  UINT heading;
  int summaryTail;
};

// A value as the readers and writers pass it.
struct Value {
  std::int64_t number = 0;
  CString text;
};

// Reads one record field (the caller clamps it); a short record throws as the record layer does.
Value ReadRecordValue(CFile* file, const FieldView& f, WORD version, SecretSealing* sealing);
// Sealed text is written as it is (WriteRecordFields seals it first).
void WriteRecordValue(CFile* file, const FieldView& f, const Value& value);

// The element's value into `value`; false when the element is absent.
bool ReadXmlValue(IXmlFile* xml, void* group, const WCHAR* prefix, const FieldView& f, Value& value);
bool WriteXmlValue(IXmlFile* xml, void* group, const WCHAR* prefix, const FieldView& f, const Value& value);

void AppendSummaryLine(CString& text, const FieldView& f, std::span<const Value> values);

template <class S>
FieldView ViewOf(const Field<S>& f) {
  return {f.record,  f.xml, f.sealedSince, f.group, f.element, f.mask,       f.choices,
          f.summary, f.id,  f.offId,       f.count, f.heading, f.summaryTail};
}

template <class S>
Value ValueOf(const Field<S>& f, const S& s) {
  return IsText(f) ? Value{0, TextOf(f, s)} : Value{NumberOf(f, s), {}};
}

template <class S>
void Store(const Field<S>& f, S& s, const Value& v) {
  if (IsText(f)) {
    SetText(f, s, v.text);
  } else {
    SetNumber(f, s, Clamp(f, v.number));
  }
}

}  // namespace schema

// The fields a record of `version` holds, in slot order, into `s` (the fields it lacks keep
// their values), then the schema's fix-up. A short record throws as the record layer does.
template <class S>
void ReadRecord(CFile* file, WORD version, const Schema<S>& schema, S& s, SecretSealing* sealing = nullptr) {
  int last = kNoSlot;
  for (;;) {
    const Field<S>* next = nullptr;
    for (const Field<S>& f : schema.fields) {
      if (!schema::InRecord(f, version) || f.slot <= last) continue;
      if (next == nullptr || f.slot < next->slot) next = &f;
    }
    if (next == nullptr) break;
    last = next->slot;
    for (const Field<S>& f : schema.fields) {
      if (f.slot == last && schema::InRecord(f, version)) {
        if (f.part != nullptr) {
          f.part->read(file, version, s);
        } else {
          schema::Store(f, s, schema::ReadRecordValue(file, schema::ViewOf(f), version, sealing));
        }
        break;
      }
    }
  }
  if (schema.fixUp != nullptr) schema.fixUp(s, version);
}

// The record of the schema's version; false (and nothing written) when secret text cannot
// be sealed. `writePart(file, i)` writes the part of field `i` (RecordKind::Part).
bool WriteRecordFields(CFile* file, std::span<const schema::FieldView> fields, std::span<const schema::Value> values,
                       std::span<const int> order, SecretSealing* sealing,
                       const std::function<void(CFile*, std::size_t)>& writePart = {});

template <class S>
bool WriteRecord(CFile* file, const Schema<S>& schema, const S& s, SecretSealing* sealing = nullptr) {
  std::vector<schema::FieldView> views;
  std::vector<schema::Value> values;
  std::vector<int> order;
  std::vector<const RecordPart<S>*> parts;
  for (const Field<S>& f : schema.fields) {
    if (!schema::InRecord(f, schema.version)) continue;
    views.push_back(schema::ViewOf(f));
    values.push_back(schema::ValueOf(f, s));
    order.push_back(f.slot);
    parts.push_back(f.part);
  }
  return WriteRecordFields(file, views, values, order, sealing,
                           [&](CFile* out, std::size_t i) { parts[i]->write(out, s); });
}

namespace schema {

// The groups of one settings element, found or made once each.
class XmlGroups {
 public:
  XmlGroups(IXmlFile* xml, void* element, const WCHAR* prefix) : m_xml(xml), m_element(element), m_prefix(prefix) {}

  // The group (the element itself for null); null when it is absent.
  void* Find(const WCHAR* name);
  // The group, written when first asked for; null when it could not be written.
  void* Make(const WCHAR* name);

 private:
  void** Slot(const WCHAR* name);

  IXmlFile* m_xml;
  void* m_element;
  const WCHAR* m_prefix;
  std::vector<std::pair<std::u16string_view, void*>> m_groups;
};

}  // namespace schema

// The XML under `element` into `s`: elements that are there are read; absent ones and absent
// groups as the fields say, with `defaults` the settings of a new record. Sealed elements are
// opened with `sealing` (none: taken as they are). False when a part refused the XML.
template <class S>
bool ReadXml(IXmlFile* xml, void* element, const WCHAR* prefix, const Schema<S>& schema, const S& defaults, S& s,
             SecretSealing* sealing = nullptr) {
  schema::XmlGroups groups(xml, element, prefix);
  bool ok = true;
  for (const Field<S>& f : schema.fields) {
    if (f.xml == XmlKind::None) continue;
    void* group = groups.Find(f.group);
    if (f.xml == XmlKind::Part) {
      ok = f.xmlPart->read(xml, group, prefix, defaults, s) && ok;
      continue;
    }
    schema::Value value = schema::ValueOf(f, s);
    const bool read = group != nullptr && schema::ReadXmlValue(xml, group, prefix, schema::ViewOf(f), value);
    if (read && f.xml == XmlKind::Sealed && sealing != nullptr) value.text = sealing->Open(value.text);
    if (read && f.xml == XmlKind::Choice && f.choices.refuseUnknown && value.number == f.choices.unknown) ok = false;
    const Absent absent = group == nullptr ? f.absentGroup : f.absentElement;
    if (!read && absent == Absent::Default) {
      const schema::Value fallback = schema::ValueOf(f, defaults);
      value = f.xml != XmlKind::Bit
                  ? fallback
                  : schema::Value{(value.number & ~std::int64_t{f.mask}) | (fallback.number & f.mask), {}};
    }
    schema::Store(f, s, value);
  }
  return ok;
}

// The XML under `element`, the elements omitted for `variant` left out; false when an element
// could not be written, or a sealed one could not be sealed (without `sealing`, or when it fails).
template <class S>
bool WriteXml(IXmlFile* xml, void* element, const WCHAR* prefix, const Schema<S>& schema, const S& s, int variant,
              SecretSealing* sealing = nullptr) {
  schema::XmlGroups groups(xml, element, prefix);
  bool ok = true;
  for (const Field<S>& f : schema.fields) {
    if (f.xml == XmlKind::None) continue;
    void* group = groups.Make(f.group);
    if ((f.omitFor & VariantBit(variant)) != 0) {
      ok = ok && group != nullptr;
      continue;
    }
    if (f.xml == XmlKind::Part) {
      ok = ok && group != nullptr && f.xmlPart->write(xml, group, prefix, s);
      continue;
    }
    schema::Value value = schema::ValueOf(f, s);
    if (f.xml == XmlKind::Sealed) {
      const std::optional<CString> sealed = sealing != nullptr ? sealing->Seal(value.text) : std::nullopt;
      if (!sealed) {
        ok = false;
        continue;
      }
      value.text = *sealed;
    }
    ok = ok && group != nullptr && schema::WriteXmlValue(xml, group, prefix, schema::ViewOf(f), value);
  }
  return ok;
}

// The summary lines of the fields that have one, by their summary keys (in table order among
// equal keys); lines under conditions only when one of them is among `conditions`.
template <class S>
void AppendSummary(CString& text, const Schema<S>& schema, const S& s, std::uint32_t conditions = ~std::uint32_t{0}) {
  const std::span<const Field<S>> fields = schema.fields;
  std::vector<std::size_t> byKey;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field<S>& f = fields[i];
    if (f.summary == SummaryKind::None && f.heading == 0) continue;
    if (f.summaryWhen != 0 && (f.summaryWhen & conditions) == 0) continue;
    byKey.push_back(i);
  }
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&](std::size_t a, std::size_t b) { return fields[a].summaryAt < fields[b].summaryAt; });
  for (const std::size_t i : byKey) {
    const Field<S>& f = fields[i];
    std::vector<schema::Value> values;
    const std::size_t count = f.summary == SummaryKind::Format ? static_cast<std::size_t>(f.count) : 1;
    for (std::size_t k = i; k < i + count && k < fields.size(); ++k) values.push_back(schema::ValueOf(fields[k], s));
    schema::AppendSummaryLine(text, schema::ViewOf(f), values);
  }
}

}  // namespace nx::kit
