/*
 * Describes the device settings in one table of fields, from which the SchemaProp base stores and
 * loads them as a binary record and as XML. The class adds what the table cannot express: the
 * clamped setter of the file kind and the two lines of the summary text.
 */
#include "drivers/ge/common/serial/device_prop.h"

#include <algorithm>
#include <array>

namespace nx::ge {
namespace {

using S = GeSerialDeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kImport = u"VariableImportSettings";
constexpr std::int64_t kDescriptionsBit = 1;

// The flags word: bit 0 the descriptions; the others written as 0 and ignored.
constexpr kit::Accessor<S> kFlags{
    [](const S& s) -> std::int64_t { return s.displayDescriptions ? kDescriptionsBit : 0; },
    [](S& s, std::int64_t v) { s.displayDescriptions = (v & kDescriptionsBit) != 0; }};

// The number given to InRecord is the field's place in the record: file name, flags, file kind.
// The descriptions setting has two entries because its forms differ: a bit of the flags word in
// the record, a Bool of its own in XML. Renumbering the places would misread records already
// saved.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::variableImportFile)
        .InRecord(RecordKind::Text, 0)
        .InXml(XmlKind::Text, kImport, u"VariableImportFile")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member<S>(kFlags).InRecord(RecordKind::Dword, 1),
    Member(&S::displayDescriptions)
        .InXml(XmlKind::Bool, kImport, u"DisplayDescriptions")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::variableImportFileType)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kImport, u"VariableImportFileType")
        .Clamped(0, 2)
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CGeSerialDeviceProp::kVersion,
                                 .recordName = u"GE_Device_Prop",
                                 .unreadableNameRewinds = true};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CGeSerialDeviceProp::CGeSerialDeviceProp(CTableObj* owner, CGeSerialDeviceProp* source, GeSerialSummaryTexts texts)
    : SchemaProp(owner, kSchema, kit::PropRules{.recordStart = kit::LoadStart::Current},
                 source != nullptr ? source->Get() : S{}),
      m_texts(texts) {}

void CGeSerialDeviceProp::SetVariableImportFileType(int type) {
  // Keeps the same 0 to 2 range as the field table, so a kind set here survives a save and load
  // unchanged: 7 is held as 2, -1 as 0.
  Modify([&](S& s) { s.variableImportFileType = std::clamp(type, 0, 2); });
}

void CGeSerialDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  CString line;
  // The loaded text is itself the format, so each driver's string needs one string placeholder,
  // here for the file name and below for "true" or "false".
  line.Format(Loaded(m_texts.importFile), static_cast<const WCHAR*>(settings.variableImportFile));
  text += line;
  line.Format(Loaded(m_texts.descriptions), settings.displayDescriptions ? u"true" : u"false");
  text += line;
}

}  // namespace nx::ge
