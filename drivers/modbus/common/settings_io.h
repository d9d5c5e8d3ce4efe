// Pieces that the Modbus drivers' settings objects share: the object's lock held for a scope,
// flags in binary project records, XML elements read with a fallback and written in groups,
// the description text built from the module's string table, and the data access, data
// encoding and block size settings that every Modbus device has, wherever a driver's settings
// keep them.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "common/contract/custom_prop.h"
#include "common/xml/xml_access.h"
#include "drivers/kit/settings/settings_schema.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/scoped_lock.h"
#include "platform/win/types.h"

class CFile;

namespace nx::modbus_settings {

// Holds a settings object's own lock for a scope.
using PropLock = nx::sync::ScopedLock<CCustomProp>;

// A flag stored as one byte; any byte other than 0 reads as set.
bool ReadFlag(CFile* file);
void WriteFlag(CFile* file, bool value);

// The element's value; a missing group or element leaves `value` as it is.
void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, bool& value);
void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, DWORD& value);
void ReadXml(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, CString& value);
// A flag kept as a number (1 set, 0 clear) and stored as an XML bool.
void ReadXmlBoolFlag(IXmlFile* xml, void* group, const WCHAR* prefix, const WCHAR* name, DWORD& flag);

// Writes groups and their elements; Ok() is false once any element could not be written.
class XmlWriter {
 public:
  XmlWriter(IXmlFile* xml, const WCHAR* prefix) : m_xml(xml), m_prefix(prefix) {}

  void* Group(void* parent, const WCHAR* name);
  void Value(void* group, const WCHAR* name, bool value);
  void Value(void* group, const WCHAR* name, DWORD value);
  void Value(void* group, const WCHAR* name, const WCHAR* value);
  bool Ok() const { return m_ok; }

 private:
  IXmlFile* m_xml;
  const WCHAR* m_prefix;
  bool m_ok = true;
};

// The description text: lines of the string table of the module this code is linked into,
// appended to `text`.
inline void AppendString(CString& text, UINT id) {
  CString line;
  line.LoadString(id);
  text += line;
}

template <typename... Args>
void AppendFormatted(CString& text, UINT id, const Args&... args) {
  CString format;
  format.LoadString(id);
  CString line;
  line.Format(format, args...);
  text += line;
}

inline void AppendChoice(CString& text, bool on, UINT onId, UINT offId) { AppendString(text, on ? onId : offId); }

// Where a driver's settings keep the data access and data encoding options.
template <class Settings>
struct DataOptionFields {
  // Data access.
  bool Settings::*zeroBased;
  bool Settings::*zeroBasedBits;
  bool Settings::*maskWrites;
  bool Settings::*function06;
  bool Settings::*function05;
  // Data encoding.
  bool Settings::*modbusByteOrder;
  bool Settings::*firstWordLow;
  bool Settings::*firstDwordLow;
  bool Settings::*modiconBits;

  // The data access options come first in Elements(), the data encoding options after them.
  static constexpr std::size_t kAccessOptions = 5;

  // The nine in the order above, each with its XML element.
  constexpr std::array<std::pair<const WCHAR*, bool Settings::*>, 9> Elements() const {
    return {{{u"ZeroBasedAddressing", zeroBased},
             {u"ZeroBasedBitAddressingRegisters", zeroBasedBits},
             {u"HoldingRegisterBitMaskWrites", maskWrites},
             {u"ModbusFunction06SingleRegisterWrites", function06},
             {u"ModbusFunction05SingleCoilWrites", function05},
             {u"DefaultModbusByteOrder", modbusByteOrder},
             {u"FirstWordLow32BitDataTypes", firstWordLow},
             {u"FirstDWordLow64BitDataTypes", firstDwordLow},
             {u"ModiconBitOrdering", modiconBits}}};
  }
};

// Where a driver's settings keep the read block sizes, with their XML elements.
template <class Settings>
struct BlockSizeFields {
  DWORD Settings::*outputCoils;
  DWORD Settings::*inputCoils;
  DWORD Settings::*internalRegisters;
  DWORD Settings::*holdingRegisters;

  constexpr std::array<std::pair<const WCHAR*, DWORD Settings::*>, 4> Elements() const {
    return {{{u"Output", outputCoils},
             {u"Input", inputCoils},
             {u"Internal", internalRegisters},
             {u"Holding", holdingRegisters}}};
  }
};

// The nine options from their elements of the group "Settings".
template <class Settings>
void ReadDataOptions(IXmlFile* xml, void* group, const WCHAR* prefix, const DataOptionFields<Settings>& fields,
                     Settings& settings) {
  for (const auto& [name, field] : fields.Elements()) ReadXml(xml, group, prefix, name, settings.*field);
}

// The data access options into the group "Settings"; zero-based addressing only where the
// model leaves it to the user.
template <class Settings>
void WriteDataAccess(XmlWriter& out, void* group, const DataOptionFields<Settings>& fields, const Settings& settings,
                     bool withZeroBased) {
  const auto elements = fields.Elements();
  for (std::size_t i = withZeroBased ? 0 : 1; i < fields.kAccessOptions; ++i) {
    out.Value(group, elements[i].first, settings.*elements[i].second);
  }
}

template <class Settings>
void ReadBlockSizes(IXmlFile* xml, void* group, const WCHAR* prefix, const BlockSizeFields<Settings>& fields,
                    Settings& settings) {
  for (const auto& [name, field] : fields.Elements()) ReadXml(xml, group, prefix, name, settings.*field);
}

template <class Settings>
void WriteBlockSizes(XmlWriter& out, void* group, const BlockSizeFields<Settings>& fields, const Settings& settings) {
  for (const auto& [name, field] : fields.Elements()) out.Value(group, name, settings.*field);
}

// The module's texts of the options: a heading for each part and, in the order of
// DataOptionFields, the line for each option set and for it clear.
struct DataOptionTexts {
  UINT accessHeading;
  UINT encodingHeading;
  std::array<std::pair<UINT, UINT>, 9> onOff;
};

enum class DataOptionPart { Access, Encoding };

// One part of the description text: its heading, then a line for each of its options.
template <class Settings>
void AppendDataOptions(CString& text, DataOptionPart part, const DataOptionTexts& texts,
                       const DataOptionFields<Settings>& fields, const Settings& settings) {
  const bool access = part == DataOptionPart::Access;
  AppendString(text, access ? texts.accessHeading : texts.encodingHeading);
  const auto elements = fields.Elements();
  const std::size_t first = access ? 0 : fields.kAccessOptions;
  const std::size_t end = access ? fields.kAccessOptions : elements.size();
  for (std::size_t i = first; i < end; ++i) {
    AppendChoice(text, settings.*elements[i].second, texts.onOff[i].first, texts.onOff[i].second);
  }
}

// ---- the entries of these settings in a driver's schema (drivers/kit/settings) ----

// Where a field sits in a driver's binary record: its slot and the version it came with.
struct RecordAt {
  int slot = kit::kNoSlot;
  WORD since = 0;
};

// The nine data options in the order of DataOptionFields: flags in the record, booleans in the
// XML group "Settings" (an absent group gives the model's defaults), a heading before each part
// of the summary and a line for each option.
template <class Settings>
constexpr std::array<kit::Field<Settings>, 9> DataOptionEntries(const DataOptionFields<Settings>& fields,
                                                                const DataOptionTexts& texts,
                                                                const std::array<RecordAt, 9>& record) {
  std::array<kit::Field<Settings>, 9> entries{};
  const auto elements = fields.Elements();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i] = kit::Member(elements[i].second)
                     .InRecord(kit::RecordKind::Flag, record[i].slot, record[i].since)
                     .InXml(kit::XmlKind::Bool, u"Settings", elements[i].first)
                     .WhenAbsent(kit::Absent::Default)
                     .Choice(texts.onOff[i].first, texts.onOff[i].second);
  }
  entries[0] = entries[0].Heading(texts.accessHeading);
  entries[DataOptionFields<Settings>::kAccessOptions] =
      entries[DataOptionFields<Settings>::kAccessOptions].Heading(texts.encodingHeading);
  return entries;
}

// The block size limits of a driver.
struct BlockSizeRange {
  DWORD minCoils;
  DWORD maxCoils;  // coil blocks are also rounded down to a multiple of 8
  DWORD minRegisters;
  DWORD maxRegisters;
};

// The four read block sizes in the order of BlockSizeFields: 32 bits in the record, numbers in
// the XML group "BlockSizes", clamped wherever they come in, one summary line `summary` of all four.
template <class Settings>
constexpr std::array<kit::Field<Settings>, 4> BlockSizeEntries(const BlockSizeFields<Settings>& fields,
                                                               const BlockSizeRange& range, UINT summary,
                                                               const std::array<RecordAt, 4>& record) {
  std::array<kit::Field<Settings>, 4> entries{};
  const auto elements = fields.Elements();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool coils = i < 2;
    entries[i] = kit::Member(elements[i].second)
                     .InRecord(kit::RecordKind::Dword, record[i].slot, record[i].since)
                     .InXml(kit::XmlKind::Number, u"BlockSizes", elements[i].first)
                     .Clamped(coils ? range.minCoils : range.minRegisters, coils ? range.maxCoils : range.maxRegisters,
                              coils ? 8 : 1);
  }
  entries[0] = entries[0].Format(summary, 4);
  return entries;
}

// The variable import file and the flag word whose bit 0 keeps imported tags' descriptions, in
// the XML group "VariableImportSettings".
template <class Settings, class Text>
constexpr std::array<kit::Field<Settings>, 2> ImportEntries(Text Settings::*file, DWORD Settings::*flags,
                                                            DWORD descriptionsBit, UINT fileText, UINT shownText,
                                                            UINT hiddenText, const std::array<RecordAt, 2>& record) {
  return {kit::Member(file)
              .InRecord(kit::RecordKind::Text, record[0].slot, record[0].since)
              .InXml(kit::XmlKind::Text, u"VariableImportSettings", u"VariableImportFile")
              .Format(fileText),
          kit::Member(flags)
              .InRecord(kit::RecordKind::Dword, record[1].slot, record[1].since)
              .InXml(kit::XmlKind::Bit, u"VariableImportSettings", u"DisplayDescriptions")
              .Bits(descriptionsBit)
              .Choice(shownText, hiddenText)};
}

}  // namespace nx::modbus_settings
