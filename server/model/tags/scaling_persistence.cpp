// The binary record and the XML element of a scaling.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/model/tags/scaling.h"

namespace {

using nx::tables::records::Read;
using nx::tables::records::Write;

// Save always stamps this number, and the binary Load compares the number it reads with 1 and 2 to
// decide which trailing fields follow. A field added at the end needs a higher number here and its
// own check in Load.
constexpr std::uint16_t kRecordVersion = 2;

bool ReadFlag(CFile* file) { return Read<std::uint8_t>(file) != 0; }
void WriteFlag(CFile* file, bool flag) { Write<std::uint8_t>(file, flag ? 1 : 0); }

}  // namespace

// Fields are read in exactly the order the binary Save writes them, since nothing in the record
// names them. One read too many or too few would shift everything after it.
bool CScaling::Load(CFile* file) {
  const std::uint16_t version = Read<std::uint16_t>(file);
  Type = Read<std::int32_t>(file);
  ScaledDataType = static_cast<DATATYPE>(Read<std::int32_t>(file));
  RawLow = Read<double>(file);
  RawHigh = Read<double>(file);
  ScaledLow = Read<double>(file);
  ScaledHigh = Read<double>(file);
  ClampLow = ReadFlag(file);
  ClampHigh = ReadFlag(file);
  // Records grew at the end: version 0 stops after the clamp flags, version 1 adds Units, version
  // 2 adds NegateValue. For a version 1 record, NegateValue keeps what the object held before the
  // call.
  if (version >= 1) ReadArchiveString(file, Units);
  if (version >= 2) NegateValue = ReadFlag(file);
  return true;
}

bool CScaling::Save(CFile* file) const {
  Write<std::uint16_t>(file, kRecordVersion);
  Write<std::int32_t>(file, Type);
  Write<std::int32_t>(file, ScaledDataType);
  Write<double>(file, RawLow);
  Write<double>(file, RawHigh);
  Write<double>(file, ScaledLow);
  Write<double>(file, ScaledHigh);
  WriteFlag(file, ClampLow);
  WriteFlag(file, ClampHigh);
  WriteArchiveString(file, Units);
  WriteFlag(file, NegateValue);
  return true;
}

bool CScaling::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  const CScaling defaults;
  CString text;
  Type = kNone;
  if (xml->ReadElement(element, prefix, u"Type", true, text) != nullptr) {
    Type = GetScalingTypeFromName(text);
    // kNone comes back both for the name of kNone and for a name that is not recognised, so
    // comparing the text tells them apart. An unrecognised name fails the load with the members
    // below still untouched; a missing Type element simply means kNone.
    if (Type == kNone && text.CompareNoCase(GetScalingTypeName(kNone)) != 0) return false;
  }
  // Defaults go in before the reads, so an element that is absent leaves the default rather than a
  // value from an earlier use of this object.
  RawLow = defaults.RawLow;
  RawHigh = defaults.RawHigh;
  ScaledLow = defaults.ScaledLow;
  ScaledHigh = defaults.ScaledHigh;
  xml->ReadElement(element, prefix, u"RawLow", true, RawLow);
  xml->ReadElement(element, prefix, u"RawHigh", true, RawHigh);
  ScaledDataType = defaults.ScaledDataType;
  if (xml->ReadElement(element, prefix, u"ScaledDataType", true, text) != nullptr) {
    const DATATYPE type = ParseDataTypeName(text);
    // An unrecognised type name is tolerated, unlike an unrecognised scaling type: the default set
    // above stays.
    if (type != DATATYPE_DEFAULT) ScaledDataType = type;
  }
  xml->ReadElement(element, prefix, u"ScaledLow", true, ScaledLow);
  xml->ReadElement(element, prefix, u"ScaledHigh", true, ScaledHigh);
  ClampLow = ClampHigh = NegateValue = false;
  xml->ReadElement(element, prefix, u"ClampLow", true, ClampLow);
  xml->ReadElement(element, prefix, u"ClampHigh", true, ClampHigh);
  Units.Empty();
  xml->ReadElement(element, prefix, u"Units", true, Units);
  xml->ReadElement(element, prefix, u"NegateValue", true, NegateValue);
  return true;
}

bool CScaling::Save(CXmlFile* xml, void* element, const WCHAR* prefix) const {
  // The chain stops at the first element that cannot be written; those already written stay under
  // the parent element.
  return xml->WriteElement(element, prefix, u"Type", true, GetScalingTypeName(Type)) != nullptr &&
         xml->WriteElement(element, prefix, u"RawLow", true, RawLow) != nullptr &&
         xml->WriteElement(element, prefix, u"RawHigh", true, RawHigh) != nullptr &&
         xml->WriteElement(element, prefix, u"ScaledDataType", true, DataTypeName(ScaledDataType)) != nullptr &&
         xml->WriteElement(element, prefix, u"ScaledLow", true, ScaledLow) != nullptr &&
         xml->WriteElement(element, prefix, u"ScaledHigh", true, ScaledHigh) != nullptr &&
         xml->WriteElement(element, prefix, u"ClampLow", true, ClampLow) != nullptr &&
         xml->WriteElement(element, prefix, u"ClampHigh", true, ClampHigh) != nullptr &&
         xml->WriteElement(element, prefix, u"Units", true, Units) != nullptr &&
         xml->WriteElement(element, prefix, u"NegateValue", true, NegateValue) != nullptr;
}
