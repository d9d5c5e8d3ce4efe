/*
 * Maps each device setting to its place in the binary record and in the XML through one field
 * table, which the base class receives as a schema. Records of older versions pass through a
 * fix-up that puts defaults where the record had no field yet, and a loaded program name loses its
 * blanks. Setters store through ChangeMember, two of them clamping to the table's bounds first. A
 * copied object shares the program-block table by pointer but takes the published table by value.
 */
#include "drivers/ge/drv_ge_srtp/device_prop.h"

#include <algorithm>
#include <array>

#include "drivers/ge/drv_ge_srtp/strings.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring_view.h"

namespace nx::ge::srtp {
namespace {

using S = GeDeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kCommunications = u"Communications";
constexpr const WCHAR* kImport = u"VariableImportSettings";
// The field table and FixUp both use these versions, so a field's entry and its default for older
// records must change together.
constexpr WORD kPortSince = 1;
constexpr WORD kImportSince = 2;
constexpr WORD kProgramSince = 3;
constexpr WORD kTrailerSince = 4;
constexpr std::int32_t kTrailer = 1;

// The 4 bytes after the program name: written as 1, skipped when read.
constexpr kit::Accessor<S> kTrailerValue{[](const S&) -> std::int64_t { return kTrailer; }, [](S&, std::int64_t) {}};

// The number in InRecord is the position in the stored record, which differs from the struct's
// order: the request size is 0 and the port 1. Renumbering would misread saved records. The
// request size is the one entry without WhileInUse, in line with its setter, which ignores calls
// while the device is in use.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::maxBytesPerRequest)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, kCommunications, u"MaxBytesPerRequest")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::port)
        .InRecord(RecordKind::Dword, 1, kPortSince)
        .InXml(XmlKind::Number, kCommunications, u"Port")
        .Clamped(0, 0xFFFF)
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::variableImportFile)
        .InRecord(RecordKind::Text, 2, kImportSince)
        .InXml(XmlKind::Text, kImport, u"VariableImportFile")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::displayDescriptions)
        .InRecord(RecordKind::Dword, 3, kImportSince)
        .InXml(XmlKind::Bool, kImport, u"DisplayDescriptions")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::variableImportFileType)
        .InRecord(RecordKind::Dword, 4, kImportSince)
        .InXml(XmlKind::Number, kImport, u"VariableImportFileType")
        .Clamped(0, 2)
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::programName)
        .InRecord(RecordKind::Text, 5, kProgramSince)
        .InXml(XmlKind::Text, nullptr, u"ProgramName")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member<S>(kTrailerValue).InRecord(RecordKind::Dword, 6, kTrailerSince).WhileInUse(),
});

// The setter and both load paths use this, so "MY PROG" is kept as "MYPROG" whichever way it
// arrives.
CString WithoutSpaces(const CString& text) { return CString(kit::WithoutBlanks(ViewOf(text)).c_str()); }

// What a record of an older version lacks: the port before version 1, the import settings
// before 2 (the file's kind as it was), the program name before 3.
void FixUp(S& settings, WORD version) {
  // A version 1 record keeps its port and gets the default import file, descriptions and program
  // name; a version 0 record gets the default port as well.
  const S defaults;
  if (version < kPortSince) settings.port = defaults.port;
  if (version < kImportSince) {
    settings.variableImportFile = defaults.variableImportFile;
    settings.displayDescriptions = defaults.displayDescriptions;
  }
  if (version < kProgramSince) settings.programName = defaults.programName;
}

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CGeDeviceProp::kVersion, .fixUp = FixUp};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

ImportFileType ImportFileTypeOf(const CString& fileName) {
  // The order of the tests decides names that hold both endings: "tags.snf.csv" is SNF.
  const std::u16string upper = kit::UpperAscii(ViewOf(fileName));
  if (upper.find(u".SNF") != std::u16string::npos) return ImportFileType::Snf;
  if (upper.find(u".CSV") != std::u16string::npos) return ImportFileType::Csv;
  return ImportFileType::Txt;
}

// A copy's record starts from the object's own settings, so that a record without the import
// settings keeps the file's kind it had.
CGeDeviceProp::CGeDeviceProp(CTableObj* owner, CGeDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{.recordStart = kit::LoadStart::Current},
                 source != nullptr ? source->Get() : S{}),
      m_programBlocks(source != nullptr ? source->m_programBlocks : std::make_shared<CGeProgramBlockTable>()),
      m_published(source != nullptr ? source->m_published : PublishedTable{}) {}

void CGeDeviceProp::SetMaxBytesPerRequest(int value) {
  // The driver hands this size to the address check as the block size, and read ranges are
  // computed from a tag's block size, so it must hold still while tags are in use.
  if (!IsInUse()) ChangeMember(&S::maxBytesPerRequest, static_cast<std::int32_t>(value));
}

void CGeDeviceProp::SetPort(int value) {
  // 70000 is stored as 65535 and -1 as 0. The engine narrows the port to 16 bits and relies on
  // this range.
  ChangeMember(&S::port, static_cast<std::int32_t>(std::clamp(value, 0, 0xFFFF)));
}

void CGeDeviceProp::SetVariableImportFileType(int type) {
  // The engine casts this number to the import's file type enum, so a value outside 0 to 2 must
  // not be stored.
  ChangeMember(&S::variableImportFileType, static_cast<std::int32_t>(std::clamp(type, 0, 2)));
}

void CGeDeviceProp::SetProgramName(const CString& name) { ChangeMember(&S::programName, WithoutSpaces(name)); }

CGeProgramBlockTable::Name CGeDeviceProp::ProgramNameBytes() {
  // The qualifier is needed: an unqualified call would find this member of the same name, which
  // takes no argument.
  return srtp::ProgramNameBytes(ViewOf(Get().programName));
}

void CGeDeviceProp::FixUpRecord(S& settings, WORD) { settings.programName = WithoutSpaces(settings.programName); }

// Reads nothing from the element itself; it brings the loaded name to the form SetProgramName
// stores, and cannot fail.
bool CGeDeviceProp::LoadXmlPart(CXmlFile*, void*, const WCHAR*, S& settings) {
  settings.programName = WithoutSpaces(settings.programName);
  return true;
}

// The arguments must match the placeholders of each string resource in number, order and type,
// which the compiler cannot check: the first line takes the port and then the request size.
// Strings are cast to plain pointers because Format takes variable arguments.
void CGeDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  CString line;
  line.Format(Loaded(strings::kSummaryCommunications), settings.port, settings.maxBytesPerRequest);
  text += line;
  line.Format(Loaded(strings::kSummaryImportFile), static_cast<const WCHAR*>(settings.variableImportFile));
  text += line;
  line.Format(Loaded(strings::kSummaryDescriptions), settings.displayDescriptions ? u"true" : u"false");
  text += line;
  line.Format(Loaded(strings::kSummaryProgramName), static_cast<const WCHAR*>(settings.programName));
  text += line;
}

}  // namespace nx::ge::srtp
