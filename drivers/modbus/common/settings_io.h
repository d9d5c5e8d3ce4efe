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
  std::array<std::pair<const WCHAR*, bool Settings::*>, 9> Elements() const {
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

  std::array<std::pair<const WCHAR*, DWORD Settings::*>, 4> Elements() const {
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

}  // namespace nx::modbus_settings
