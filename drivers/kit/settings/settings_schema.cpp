/*
 * Moves single field values between a settings table and its three forms: the binary record, the
 * XML and the summary text. The templates in the header turn each field into a FieldView and its
 * member into a Value, and the functions here switch on the view's kind without knowing the
 * settings class. Clamping, defaults for absent elements and the sealing of XML text stay with
 * those templates, whereas record text is opened and sealed here. XmlGroups remembers group
 * elements during one pass over the table, and WriteRecordFields puts the fields into slot order.
 */
#include "drivers/kit/settings/settings_schema.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_access.h"
#include "platform/text/compare.h"

namespace nx::kit::schema {

using tables::records::Read;
using tables::records::Write;

// Consumes just the bytes of the field's kind, since the next slot is read from where this one
// ends; None and Part consume nothing and give 0 and empty text. Numbers widen unsigned: a Dword
// of 0xFFFFFFFF arrives as 4294967295, is clamped as that, and becomes -1 only when stored in a
// signed 32-bit member.
Value ReadRecordValue(CFile* file, const FieldView& f, WORD version, SecretSealing* sealing) {
  Value value;
  switch (f.record) {
    case RecordKind::Flag:
      value.number = Read<BYTE>(file) != 0 ? 1 : 0;
      break;
    case RecordKind::Byte:
      value.number = Read<BYTE>(file);
      break;
    case RecordKind::Word:
      value.number = Read<WORD>(file);
      break;
    case RecordKind::Dword:
      value.number = Read<DWORD>(file);
      break;
    case RecordKind::Text:
      ReadFileString(file, value.text);
      break;
    case RecordKind::Sealed:
      ReadFileString(file, value.text);
      // Text from a record older than `sealedSince` is plain and must not be opened; without a
      // sealing object the stored text is passed on as it is.
      if (version >= f.sealedSince && sealing != nullptr) value.text = sealing->Open(value.text);
      break;
    case RecordKind::None:
    case RecordKind::Part:  // read by its own function
      break;
  }
  return value;
}

void WriteRecordValue(CFile* file, const FieldView& f, const Value& value) {
  switch (f.record) {
    case RecordKind::Flag:
      Write<BYTE>(file, value.number != 0 ? 1 : 0);
      break;
    case RecordKind::Byte:
      // The casts here and below keep the low bits only, so 300 in a Byte field is written as 44;
      // the field's clamp has to keep the value within its width.
      Write<BYTE>(file, static_cast<BYTE>(value.number));
      break;
    case RecordKind::Word:
      Write<WORD>(file, static_cast<WORD>(value.number));
      break;
    case RecordKind::Dword:
      Write<DWORD>(file, static_cast<DWORD>(value.number));
      break;
    case RecordKind::Text:
    case RecordKind::Sealed:  // sealed already
      WriteFileString(file, value.text);
      break;
    case RecordKind::None:
    case RecordKind::Part:  // written by its own function
      break;
  }
}

// `value` must come in holding the member's present value: a Bit field changes only its own bits
// of it, and an absent element leaves it as it was, which is what Absent::Keep relies on.
bool ReadXmlValue(IXmlFile* xml, void* group, const WCHAR* prefix, const FieldView& f, Value& value) {
  switch (f.xml) {
    case XmlKind::Bool: {
      bool on = value.number != 0;
      if (xml->ReadElement(group, prefix, f.element, true, on) == nullptr) return false;
      value.number = on ? 1 : 0;
      return true;
    }
    case XmlKind::Bit: {
      bool on = (value.number & f.mask) != 0;
      if (xml->ReadElement(group, prefix, f.element, true, on) == nullptr) return false;
      // With mask 0x04, 0x13 becomes 0x17 when on, and 0x17 becomes 0x13 when off. The mask is
      // widened before it is inverted, as a 32-bit complement would clear the upper half of a
      // negative number.
      value.number = on ? value.number | f.mask : value.number & ~std::int64_t{f.mask};
      return true;
    }
    case XmlKind::Number: {
      XmlSecondInt32 number = static_cast<XmlSecondInt32>(value.number);
      if (xml->ReadElement(group, prefix, f.element, true, number) == nullptr) return false;
      value.number = number;
      return true;
    }
    case XmlKind::Text:
    case XmlKind::Sealed:  // opened by the caller
      return xml->ReadElement(group, prefix, f.element, true, value.text) != nullptr;
    case XmlKind::Single: {
      // The number carries the float's bit pattern, not its value: 1.0 travels as 0x3F800000. An
      // ordinary conversion would turn that into 1065353216.0.
      float number = std::bit_cast<float>(static_cast<std::uint32_t>(value.number));
      if (xml->ReadElement(group, prefix, f.element, true, number) == nullptr) return false;
      value.number = std::bit_cast<std::uint32_t>(number);
      return true;
    }
    case XmlKind::Choice: {
      CString text;
      if (xml->ReadElement(group, prefix, f.element, true, text) == nullptr) return false;
      // Set first, so that it stands when no spelling matches; ReadXml compares the result with it
      // to refuse unknown text.
      value.number = f.choices.unknown;
      for (const Spelling& spelling : f.choices.spellings) {
        for (const std::u16string_view name : spelling.names) {
          // Unused places in `names` are empty and are skipped, or an empty element would match
          // them. The search runs on after a match, so the last of two equal names decides.
          if (!name.empty() && nx::text::CompareNoCase(static_cast<const WCHAR*>(text), name) == 0) {
            value.number = spelling.value;
          }
        }
      }
      return true;
    }
    case XmlKind::None:
    case XmlKind::Part:  // read by its own function
      break;
  }
  return false;
}

namespace {

// The first spelling of the value; the first of all for a value without one.
std::u16string SpellingOf(const Choices& choices, std::int64_t value) {
  for (const Spelling& spelling : choices.spellings) {
    if (spelling.value == value) return std::u16string(spelling.names[0]);
  }
  // A value without a spelling therefore reads back as the first spelling's value, not as
  // `unknown`.
  return choices.spellings.empty() ? std::u16string{} : std::u16string(choices.spellings.front().names[0]);
}

}  // namespace

bool WriteXmlValue(IXmlFile* xml, void* group, const WCHAR* prefix, const FieldView& f, const Value& value) {
  switch (f.xml) {
    case XmlKind::Bool:
      return xml->WriteElement(group, prefix, f.element, true, value.number != 0) != nullptr;
    case XmlKind::Bit:
      return xml->WriteElement(group, prefix, f.element, true, (value.number & f.mask) != 0) != nullptr;
    case XmlKind::Number:
      return xml->WriteElement(group, prefix, f.element, true, static_cast<XmlFirstInt32>(value.number)) != nullptr;
    case XmlKind::Text:
    case XmlKind::Sealed:  // sealed already
      return xml->WriteElement(group, prefix, f.element, true, static_cast<const WCHAR*>(value.text)) != nullptr;
    case XmlKind::Single:
      return xml->WriteElement(group, prefix, f.element, true,
                               std::bit_cast<float>(static_cast<std::uint32_t>(value.number))) != nullptr;
    case XmlKind::Choice:
      return xml->WriteElement(group, prefix, f.element, true, SpellingOf(f.choices, value.number).c_str()) != nullptr;
    case XmlKind::None:
    case XmlKind::Part:  // written by its own function
      break;
  }
  return true;
}

namespace {

CString ModuleText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// A %d takes an int from the variable arguments, so the 64-bit number has to be narrowed before it
// is passed.
int AsInt(const Value& v) { return static_cast<int>(v.number); }

bool IsChoice(const FieldView& f) { return f.xml == XmlKind::Choice || !f.choices.spellings.empty(); }

// A choice's value as the summary shows it: its text, else its first spelling.
CString SummarySpellingOf(const Choices& choices, std::int64_t value) {
  for (const Spelling& spelling : choices.spellings) {
    if (spelling.value == value && spelling.summaryText != 0) return ModuleText(spelling.summaryText);
  }
  return CString(SpellingOf(choices, value).c_str());
}

// The value as the summary spells it: text, a choice's spelling or a number.
CString AsText(const FieldView& f, const Value& v) {
  // Tested before the number format, because a choice's value is a number too and would otherwise
  // show as its index.
  if (IsChoice(f)) return SummarySpellingOf(f.choices, v.number);
  if (f.xml == XmlKind::Text || f.record == RecordKind::Text) return v.text;
  CString number;
  number.Format(u"%d", AsInt(v));
  return number;
}

// `text` cut to "..." and its last `characters` when longer (0: kept whole).
CString Tail(const CString& text, int characters) {
  // With a limit of 5, "report.txt" becomes "...t.txt". The dots come on top of the limit, so a
  // text of 6 characters grows to 8.
  if (characters <= 0 || text.GetLength() <= characters) return text;
  CString tail(u"...");
  tail += text.Right(characters);
  return tail;
}

}  // namespace

// `f` describes the first field alone; the further values only fill a Format line. Label adds its
// own line end, while the other kinds take theirs from the module's string.
void AppendSummaryLine(CString& text, const FieldView& f, std::span<const Value> values) {
  if (f.heading != 0) text += ModuleText(f.heading);
  if (values.empty()) return;
  if (f.summary == SummaryKind::Choice) {
    // A Bit field's value is the whole member, so other bits must not count: 0x02 under mask 0x01
    // is off.
    const bool on = f.xml == XmlKind::Bit ? (values[0].number & f.mask) != 0 : values[0].number != 0;
    text += ModuleText(on ? f.id : f.offId);
    return;
  }
  if (f.summary == SummaryKind::Label) {
    text += ModuleText(f.id);
    text += AsText(f, values[0]);
    text += u"\r\n";
    return;
  }
  const CString format = ModuleText(f.id);
  CString line;
  if (f.summary == SummaryKind::Address) {
    // Unsigned, so that the shifts bring in zeros: 0xC0A8000A gives 192, 168, 0 and 10.
    const auto address = static_cast<std::uint32_t>(values[0].number);
    line.Format(format, static_cast<int>(address >> 24), static_cast<int>((address >> 16) & 0xFF),
                static_cast<int>((address >> 8) & 0xFF), static_cast<int>(address & 0xFF));
    text += line;
    return;
  }
  if (f.summary != SummaryKind::Format) return;
  // The format string must have as many placeholders as there are values. Only a single value can
  // be text; with several, each is passed as a number, and those past the fourth are not used.
  switch (values.size()) {
    case 1:
      if (f.xml == XmlKind::Text || IsChoice(f) || f.record == RecordKind::Text) {
        line.Format(format, static_cast<const WCHAR*>(Tail(AsText(f, values[0]), f.summaryTail)));
      } else {
        line.Format(format, AsInt(values[0]));
      }
      break;
    case 2:
      line.Format(format, AsInt(values[0]), AsInt(values[1]));
      break;
    case 3:
      line.Format(format, AsInt(values[0]), AsInt(values[1]), AsInt(values[2]));
      break;
    default:
      line.Format(format, AsInt(values[0]), AsInt(values[1]), AsInt(values[2]), AsInt(values[3]));
      break;
  }
  text += line;
}

// Returns the place of the group, not the group, so that a group known to be absent (a null
// inside) differs from one not asked for yet (null returned). The pointer lasts only until
// m_groups grows.
void** XmlGroups::Slot(const WCHAR* name) {
  const std::u16string_view key = name == nullptr ? std::u16string_view{} : std::u16string_view(name);
  for (auto& [groupName, group] : m_groups) {
    if (groupName == key) return &group;
  }
  return nullptr;
}

void* XmlGroups::Find(const WCHAR* name) {
  if (name == nullptr) return m_element;
  if (void** known = Slot(name)) return *known;
  void* group = m_element == nullptr ? nullptr : m_xml->GetElement(m_element, m_prefix, name, false);
  // An absent group is remembered too, so it is looked up once. The key is a view of `name`, whose
  // characters must outlive this object.
  m_groups.emplace_back(name, group);
  return group;
}

void* XmlGroups::Make(const WCHAR* name) {
  if (name == nullptr) return m_element;
  if (void** known = Slot(name)) return *known;
  void* group = m_element == nullptr ? nullptr : m_xml->WriteElement(m_element, m_prefix, name, false, u"");
  // A failed write is remembered as null and not tried again, so every later field of that group
  // fails in WriteXml as well.
  m_groups.emplace_back(name, group);
  return group;
}

}  // namespace nx::kit::schema

namespace nx::kit {

// The spans run parallel: entry i of each belongs to the same field, and `order` holds its slot.
// `writePart` gets that same i, and must be set when a field is a Part.
bool WriteRecordFields(CFile* file, std::span<const schema::FieldView> fields, std::span<const schema::Value> values,
                       std::span<const int> order, SecretSealing* sealing,
                       const std::function<void(CFile*, std::size_t)>& writePart) {
  std::vector<std::size_t> byOrder(fields.size());
  std::iota(byOrder.begin(), byOrder.end(), std::size_t{0});
  // Sorts indices and leaves the parallel spans alone: slots {2, 0, 1} give the writing order {1,
  // 2, 0}.
  std::stable_sort(byOrder.begin(), byOrder.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  // Secret text is sealed before anything is written, so that a record is whole or not there.
  std::vector<schema::Value> stored(values.begin(), values.end());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].record != RecordKind::Sealed) continue;
    // Without a sealing object the record is refused, so secret text is not written plain.
    if (sealing == nullptr) return false;
    const std::optional<CString> sealed = sealing->Seal(stored[i].text);
    if (!sealed) return false;
    stored[i].text = *sealed;
  }
  for (const std::size_t i : byOrder) {
    if (fields[i].record == RecordKind::Part) {
      writePart(file, i);
    } else {
      schema::WriteRecordValue(file, fields[i], stored[i]);
    }
  }
  return true;
}

}  // namespace nx::kit
