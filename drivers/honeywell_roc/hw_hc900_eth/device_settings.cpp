/*
 * Carries one device's settings between memory, the binary project record, XML and the summary
 * text. A field table describes the plain members; the segment counts and the import list go
 * through hand-written record parts, and what the table cannot express in XML or text goes through
 * the three Part methods at the end. New records start from defaults that take the naming style
 * from the registry. The request to generate tags again and the count of open pages stand apart
 * from the stored record and are used only under the object's lock.
 */
#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/services.h"
#include "platform/files/memory_file.h"

namespace nx::hc900 {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using tables::records::Read;
using tables::records::Write;
namespace xe = kit::xml_elements;
using S = Hc900Settings;

constexpr const WCHAR* kNamingRegistryValue = u"Tag Naming";
constexpr const WCHAR* kOwnGroup = u"CustomDeviceProperties";
constexpr const WCHAR* kBlockGroup = u"BlockSizes";
constexpr const WCHAR* kGenerationGroup = u"TagGeneration";
constexpr const WCHAR* kImportGroup = u"TagImport";
constexpr DWORD kDefaultBlockSize = 32;

// The segment counts: eight 32-bit numbers.
void ReadSegments(CFile* file, WORD, S& s) {
  // No count is stored, so the length of the array is part of the record format: another number of
  // slots would shift all that follows.
  for (std::int32_t& count : s.segments) count = Read<std::int32_t>(file);
}
void WriteSegments(CFile* file, const S& s) {
  for (const std::int32_t count : s.segments) Write<std::int32_t>(file, count);
}
// The four functions read, write, compare and copy the part; a new member of the part has to
// appear in all of them.
constexpr kit::RecordPart<S> kSegments{ReadSegments, WriteSegments,
                                       [](const S& a, const S& b) { return a.segments == b.segments; },
                                       [](const S& from, S& to) { to.segments = from.segments; }};

// The import files as a table of records that hold only their names: the table's head
// (reserved word, version, count, selected index), then per file the record's head (reserved
// word, kind, version, selected byte) and its name.
constexpr std::int16_t kFileRecordKind = 0;
// Seven bytes of head and four counted for the name make 11, the divisor that bounds the file
// count below.
constexpr DWORD kSmallestFileRecord = 2 + 2 + 2 + 1 + 4;

void ReadImportFiles(CFile* file, WORD, S& s) {
  Read<std::uint16_t>(file);
  Read<std::uint16_t>(file);
  const auto count = Read<std::int32_t>(file);
  Read<std::int32_t>(file);
  // The lengths are unsigned, so a position at or past the end has to give 0 here and not wrap to
  // a huge remainder.
  const DWORD left = file->GetLength() > file->GetPosition() ? file->GetLength() - file->GetPosition() : 0;
  // Refuses a damaged count before anything is changed or allocated: with 110 bytes left, 10 files
  // pass and 11 throw.
  if (count < 0 || static_cast<DWORD>(count) > left / kSmallestFileRecord) throw -1;
  s.importFiles.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    // The head's values are not used, but they must be read to bring the file position to the
    // name.
    Read<std::uint16_t>(file);
    Read<std::int16_t>(file);
    Read<std::uint16_t>(file);
    Read<std::uint8_t>(file);
    CString name;
    ReadArchiveString(file, name);
    // The length is passed so that embedded zeros survive. Repeated paths are dropped, so the list
    // can end up shorter than the stored count.
    s.AddImportFile(std::u16string(static_cast<const WCHAR*>(name), static_cast<std::size_t>(name.GetLength())));
  }
}
void WriteImportFiles(CFile* file, const S& s) {
  Write<std::uint16_t>(file, 0);
  Write<std::uint16_t>(file, 0);
  Write<std::int32_t>(file, static_cast<std::int32_t>(s.importFiles.size()));
  // No file is selected; the reader skips this index.
  Write<std::int32_t>(file, -1);
  for (const std::u16string& path : s.importFiles) {
    Write<std::uint16_t>(file, 0);
    Write<std::int16_t>(file, kFileRecordKind);
    Write<std::uint16_t>(file, 0);
    Write<std::uint8_t>(file, 0);
    // The whole path, embedded zeros too: paths that differ stay apart when read again.
    WriteArchiveString(file, CString(path.data(), static_cast<int>(path.size())));
  }
}
// The comparison includes the order, so the same files listed in another order count as a change.
constexpr kit::RecordPart<S> kImportFiles{ReadImportFiles, WriteImportFiles,
                                          [](const S& a, const S& b) { return a.importFiles == b.importFiles; },
                                          [](const S& from, S& to) { to.importFiles = from.importFiles; }};

// The record, the XML elements the table expresses and the summary's lines in their order.
// While the device is in use only the port and the import settings follow a load.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, kOwnGroup, u"TCPIPPort")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kPortNumber),
    Member(&S::firstWordLow)
        .InRecord(RecordKind::Flag, 6)
        .InXml(XmlKind::Bool, kOwnGroup, u"FirstWordLow")
        .Choice(strings::kFirstWordLow, strings::kFirstWordHigh),
    Member(&S::zeroBased).InRecord(RecordKind::Flag, 5).InXml(XmlKind::Bool, kOwnGroup, u"ZeroBased"),
    Member(&S::maskWrites).InRecord(RecordKind::Flag, 7).InXml(XmlKind::Bool, kOwnGroup, u"HoldingRegMaskWrites"),
    Member(&S::outputBlock)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Number, kBlockGroup, u"Output")
        .WhenAbsent(Absent::Keep, Absent::Default)
        .Format(strings::kBlockSizes, 4),
    Member(&S::inputBlock)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, kBlockGroup, u"Input")
        .WhenAbsent(Absent::Keep, Absent::Default),
    Member(&S::internalBlock)
        .InRecord(RecordKind::Dword, 4)
        .InXml(XmlKind::Number, kBlockGroup, u"Internal")
        .WhenAbsent(Absent::Keep, Absent::Default),
    Member(&S::holdingBlock)
        .InRecord(RecordKind::Dword, 3)
        .InXml(XmlKind::Number, kBlockGroup, u"Holding")
        .WhenAbsent(Absent::Keep, Absent::Default),
    Member(&S::loops)
        .InRecord(RecordKind::Dword, 8)
        .InXml(XmlKind::Number, kGenerationGroup, u"NumberOfLoops")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kLoops),
    Member(&S::variables)
        .InRecord(RecordKind::Dword, 9)
        .InXml(XmlKind::Number, kGenerationGroup, u"NumberOfVariables")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kVariables),
    Member(&S::signalTags)
        .InRecord(RecordKind::Dword, 10)
        .InXml(XmlKind::Number, kGenerationGroup, u"NumberOfSignalTags")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kSignals),
    Member(&S::programmers)
        .InRecord(RecordKind::Dword, 11)
        .InXml(XmlKind::Number, kGenerationGroup, u"NumberOfSPProgrammers")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kProgrammers),
    kit::Part<S>().InPart(&kSegments, 12),
    kit::Part<S>().InPart(&kImportFiles, 13, 1).WhileInUse(),
    Member(&S::importFlags).InRecord(RecordKind::Dword, 14, 1).WhileInUse(),
    Member(&S::namingStyle).InRecord(RecordKind::Dword, 15, 2).WhileInUse(),
});

// Records before version 2 name imported tags the legacy way.
void FixUp(S& s, WORD version) {
  // The default style comes from the registry and may be the enhanced one; setting it here keeps
  // old projects from depending on that value.
  if (version < 2) s.namingStyle = kLegacyNaming;
}

constexpr kit::Schema<S> kSchema{kFields, CHc900DeviceSettings::kVersion, nullptr, FixUp};

// XML groups the table does not hold stay as they are; in use, a load keeps what running tags
// depend on.
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current, .xmlKeepsInUse = true};

S DefaultSettings() {
  S s;
  s.namingStyle = static_cast<std::int32_t>(FwReadRegistryDword(kNamingRegistryValue, kEnhancedNaming));
  return s;
}

// What tag generation works from, to tell whether a copy changed it.
auto GenerationInputs(const S& s) {
  // The tuple holds copies, so a snapshot taken before a load stays valid after the record is
  // replaced. Port, block sizes and word order are left out because a change of them does not call
  // for new tags.
  return std::tuple(s.loops, s.variables, s.signalTags, s.programmers, s.segments, s.importFiles.size(), s.importFlags);
}

bool ReadSegmentsXml(IXmlFile* xml, void* generation, const WCHAR* prefix, S& s) {
  // Slots without an element stay 0: three elements 5, 7 and 9 give 5, 7, 9 and five zeros.
  s.segments = {};
  std::size_t next = 0;
  return xe::ForEachElement(xml, generation, prefix, u"SPProgrammerDetails", u"Segments", [&](void* element) {
    // Elements beyond the last slot are passed over without failing the load.
    if (next >= s.segments.size()) return true;
    CString text;
    if (!xml->ReadAttribute(element, u"Value", text)) return false;
    kit::TextCursor in(
        std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
    in.SkipBlanks();
    // The cap keeps the number within the signed 32-bit slot it is cast to. Text without a number
    // fails the load.
    const std::optional<std::uint64_t> value = in.Number({.cap = INT32_MAX});
    if (!value) return false;
    s.segments[next++] = static_cast<std::int32_t>(*value);
    return true;
  });
}

}  // namespace

bool Hc900Settings::AddImportFile(const std::u16string& path) {
  // The match is exact, so paths that differ only in case are both kept.
  if (std::find(importFiles.begin(), importFiles.end(), path) != importFiles.end()) return false;
  importFiles.push_back(path);
  return true;
}

CHc900DeviceSettings::CHc900DeviceSettings(CTableObj* owner, const CHc900DeviceSettings* source)
    : SchemaProp(owner, kSchema, kRules, DefaultSettings()) {
  // Runs after the base has been given the defaults, which the source's settings then replace.
  if (source != nullptr) Copy(*source);
}

// A base constructor cannot reach this override, so the constructor above passes DefaultSettings
// itself; both must keep using the same function.
Hc900Settings CHc900DeviceSettings::NewRecord() const { return DefaultSettings(); }

int CHc900DeviceSettings::Load(CFile* file) {
  const auto before = GenerationInputs(Stored());
  const int loaded = SchemaProp::Load(file);
  // The stored settings are compared, not the file's, so values held back while the device is in
  // use raise no request. A copy that changes the loops from 2 to 4 asks for new tags; the same
  // record read from a project file on disk does not.
  if (dynamic_cast<CMemFile*>(file) != nullptr && GenerationInputs(Stored()) != before) SetRegenerationPending(true);
  return loaded;
}

void CHc900DeviceSettings::SetNamingStyle(std::int32_t style) {
  ChangeMember(&Hc900Settings::namingStyle, style);
  // The registry is written on each call, beside the change to this device.
  FwWriteRegistryDword(kNamingRegistryValue, static_cast<DWORD>(style));
}

void CHc900DeviceSettings::SetRegenerationPending(bool pending) {
  kit::PropLock lock(*this);
  m_regenerationPending = pending;
}

bool CHc900DeviceSettings::IsRegenerationPending() {
  kit::PropLock lock(*this);
  return m_regenerationPending && m_openPages == 0;
}

// Test and clear happen under one lock, so a request is handed out once and one made meanwhile is
// not wiped. With a page open the flag stays set and the request waits for the last page to close.
bool CHc900DeviceSettings::TakeRegenerationRequest() {
  kit::PropLock lock(*this);
  if (!m_regenerationPending || m_openPages != 0) return false;
  m_regenerationPending = false;
  return true;
}

void CHc900DeviceSettings::BeginPageEdit() {
  kit::PropLock lock(*this);
  // A count and not a flag, since pages can overlap: after two begins and one end, requests are
  // still held back.
  ++m_openPages;
}

void CHc900DeviceSettings::EndPageEdit() {
  kit::PropLock lock(*this);
  // An end without a begin must not take the count to -1, which would hold requests back as an
  // open page does.
  if (m_openPages > 0) --m_openPages;
}

bool CHc900DeviceSettings::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, Hc900Settings& s) {
  void* own = xe::Child(xml, element, prefix, kOwnGroup);
  if (own == nullptr) return false;
  if (!IsInUse()) {
    // Only the presence of these elements is checked and the value read is dropped; the field
    // table carries the values themselves.
    for (const WCHAR* name : {u"FirstWordLow", u"ZeroBased", u"HoldingRegMaskWrites"}) {
      bool value = false;
      if (xml->ReadElement(own, prefix, name, true, value) == nullptr) return false;
    }
    if (!ReadSegmentsXml(xml, xe::Child(xml, element, prefix, kGenerationGroup), prefix, s)) return false;
  }
  void* import = xe::Child(xml, element, prefix, kImportGroup);
  // The import settings are replaced as a whole: without an import group the list ends empty and
  // descriptions are shown.
  s.importFiles.clear();
  s.importFlags = kDisplayDescriptions;
  if (import != nullptr) {
    for (void* file = xe::Child(xml, import, prefix, u"TagImportFiles"); file != nullptr;
         file = xml->GetNextElement(file, false)) {
      CString path;
      if (!xml->ReadAttribute(file, u"FileName", path)) return false;
      s.AddImportFile(std::u16string(static_cast<const WCHAR*>(path), static_cast<std::size_t>(path.GetLength())));
    }
    // Set beforehand so that a missing element leaves descriptions on; the result of the read is
    // not needed.
    bool display = true;
    xml->ReadElement(import, prefix, u"DisplayDescriptions", true, display);
    s.importFlags = display ? kDisplayDescriptions : 0;
  }
  CString style;
  // Only the exact text Enhanced selects that style. A missing element or other text means legacy,
  // whatever the registry default says.
  s.namingStyle = xe::ReadText(xml, element, prefix, u"ImportTagNamingStyle", style) &&
                          std::u16string_view(static_cast<const WCHAR*>(style)) == u"Enhanced"
                      ? kEnhancedNaming
                      : kLegacyNaming;
  return true;
}

bool CHc900DeviceSettings::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const Hc900Settings& s) {
  // The generation group is looked up and not opened, so it must already be in the document at
  // this point.
  void* details = xe::Open(xml, xe::Child(xml, element, prefix, kGenerationGroup), prefix, u"SPProgrammerDetails");
  bool ok = details != nullptr;
  // All slots are written, zeros too, because the reader assigns them by position: leaving one out
  // would move the later counts to the wrong programmer.
  for (const std::int32_t count : s.segments) {
    void* segment = xe::Open(xml, details, prefix, u"Segments");
    CString value;
    value.Format(u"%d", count);
    // ok stands last so that the write still runs after an earlier failure, while the failure is
    // kept for the result.
    ok = segment != nullptr && xml->WriteAttribute(segment, u"Value", static_cast<const WCHAR*>(value)) && ok;
  }
  void* import = xe::Open(xml, element, prefix, kImportGroup);
  ok = import != nullptr && ok;
  for (const std::u16string& path : s.importFiles) {
    void* file = xe::Open(xml, import, prefix, u"TagImportFiles");
    ok = file != nullptr && xml->WriteAttribute(file, u"FileName", path.c_str()) && ok;
  }
  ok = import != nullptr && xml->WriteElement(import, prefix, u"DisplayDescriptions", true, s.DisplayDescriptions()) &&
       ok;
  ok = xe::WriteText(xml, element, prefix, u"ImportTagNamingStyle",
                     s.namingStyle == kEnhancedNaming ? u"Enhanced" : u"Legacy") &&
       ok;
  return ok;
}

void CHc900DeviceSettings::AppendSummaryPart(CString& text, const Hc900Settings& s) {
  // The values go into a printf-style format, so callers pass plain ints and character pointers
  // that fit the string's placeholders.
  const auto line = [&text](UINT id, const auto&... values) {
    CString format;
    format.LoadString(id);
    text.AppendFormat(format, values...);
  };
  // The object stores any number it is given, so it is limited to the slots before indexing: 12
  // lists 8 programmers and -3 lists none.
  const auto programmers = static_cast<std::size_t>(std::clamp<std::int32_t>(s.programmers, 0, kProgrammerSlots));
  for (std::size_t n = 0; n < programmers; ++n) {
    line(strings::kProgrammerSegments, static_cast<int>(n + 1), s.segments[n]);
  }
  line(strings::kImportFileCount, static_cast<int>(s.importFiles.size()));
  // The description and naming lines concern imported tags only, so they are left out when there
  // are no files.
  if (s.importFiles.empty()) return;
  for (std::size_t n = 0; n < s.importFiles.size(); ++n) {
    line(strings::kImportFile, static_cast<int>(n + 1), s.importFiles[n].c_str());
  }
  line(s.DisplayDescriptions() ? strings::kShowDescriptions : strings::kHideDescriptions);
  CString style;
  style.LoadString(s.namingStyle == kEnhancedNaming ? strings::kEnhancedNaming : strings::kLegacyNaming);
  line(strings::kImportNaming, static_cast<const WCHAR*>(style));
}

}  // namespace nx::hc900
