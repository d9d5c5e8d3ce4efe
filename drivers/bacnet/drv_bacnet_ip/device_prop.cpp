/*
 * Defines how a BACnet device's settings are stored, limited and summarised. The table kFields
 * gives each member its place in the binary record and, where it has one, its range, and the
 * schema base class works from that table. The import file's path varies in length, so four
 * functions handle it as a part of its own. AppendSummaryPart turns the settings into text lines
 * and uses several codes directly as offsets into text ids or arrays, so the ranges in kFields and
 * the blocks of texts must stay in step.
 */
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"

#include <array>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/drv_bacnet_ip/summary_text.h"
#include "platform/files/file.h"

namespace nx::bacnet {
namespace {

using S = BacnetDeviceSettings;
using kit::RecordKind;

// The import file: a 32-bit character count (at most 65535), then that many UTF-16 code units.
void ReadImportFile(CFile* file, WORD, S& s) {
  std::uint32_t count = 0;
  // The limit is checked before the count sizes a buffer. The exception is a plain int, so a
  // handler for std::exception does not catch it.
  if (file->Read(&count, sizeof count) != sizeof count || count > CBacnetDeviceProp::kMaxImportFileLength) throw -1;
  std::vector<char16_t> units(count);
  const UINT bytes = count * sizeof(char16_t);
  // An empty path has no second read. The settings are assigned only after the full read, so a
  // short record leaves the old path in place.
  if (count != 0 && file->Read(units.data(), bytes) != bytes) throw -1;
  s.importFile.assign(units.begin(), units.end());
}
void WriteImportFile(CFile* file, const S& s) {
  // A longer path is cut to the limit that ReadImportFile enforces, so a record written here is
  // never refused for its length.
  const auto count = static_cast<std::uint32_t>(s.importFile.size() < CBacnetDeviceProp::kMaxImportFileLength
                                                    ? s.importFile.size()
                                                    : CBacnetDeviceProp::kMaxImportFileLength);
  file->Write(&count, sizeof count);
  if (count != 0) file->Write(s.importFile.data(), count * static_cast<UINT>(sizeof(char16_t)));
}
bool SameImportFile(const S& a, const S& b) { return a.importFile == b.importFile; }
void CopyImportFile(const S& from, S& to) { to.importFile = from.importFile; }
constexpr kit::RecordPart<S> kImportFilePart{ReadImportFile, WriteImportFile, SameImportFile, CopyImportFile};

// The first number is the field's place in the record, the second the record version that brought
// it. A version 1 record, for instance, has no place 14, and discoveryScope keeps its default.
// Renumbering a place would load existing records into the wrong members.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::maxSegmentsCode).InRecord(RecordKind::Dword, 0).Clamped(0, 7),
    kit::Member(&S::maxWindowSize).InRecord(RecordKind::Dword, 1).Clamped(1, 127),
    kit::Member(&S::maxApduCode).InRecord(RecordKind::Dword, 2).Clamped(0, 5),
    kit::Member(&S::maxItemsPerRequest).InRecord(RecordKind::Dword, 3).Clamped(1, 16),
    kit::Member(&S::commandPriority).InRecord(RecordKind::Dword, 4).Clamped(1, 16),
    kit::EnumMember<&S::covMode>().InRecord(RecordKind::Dword, 5).Clamped(0, 2),
    kit::Member(&S::cancelCovOnShutdown).InRecord(RecordKind::Dword, 6),
    kit::Member(&S::covResubscriptionInterval).InRecord(RecordKind::Dword, 7).Clamped(0, 3600),
    kit::Member(&S::importObjectTypes).InRecord(RecordKind::Dword, 8),
    kit::Member(&S::generationOptions).InRecord(RecordKind::Dword, 9),
    kit::Member(&S::discover).InRecord(RecordKind::Dword, 10, 1),
    kit::Member(&S::deviceAddress).InRecord(RecordKind::Dword, 11, 1),
    kit::Member(&S::storedApduCode).InRecord(RecordKind::Dword, 12, 1),
    kit::Member(&S::storedSegmentationCode).InRecord(RecordKind::Dword, 13, 1),
    kit::EnumMember<&S::discoveryScope>().InRecord(RecordKind::Dword, 14, 2).Clamped(0, 2),
    kit::EnumMember<&S::importMethod>().InRecord(RecordKind::Dword, 15, 3).Clamped(0, 1),
    kit::Part<S>().InPart(&kImportFilePart, 16, 3),
});

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CBacnetDeviceProp::kVersion};
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current, .inUse = kit::InUse::Refuse};

// The object types of the import mask in the summary's order, with their lines.
struct ObjectTypeLine {
  std::uint32_t objectType;
  UINT text;
};
constexpr std::uint32_t kAveraging = 18;
// Built at compile time from two lists paired by position. Position 3 holds object type 18 with
// text offset 6, position 4 type 3 with offset 3. The 23 texts must have consecutive ids from
// kSummaryFirstObjectType.
constexpr std::array<ObjectTypeLine, 23> kImportObjectLines = [] {
  std::array<ObjectTypeLine, 23> lines{};
  // Analog inputs, outputs and values, then averaging, then the rest by their texts.
  constexpr std::uint32_t kOrder[] = {0,  1,  2,  kAveraging, 3,  4,  5,  6,  7,  8,  9, 10,
                                      11, 21, 22, 12,         13, 14, 19, 15, 16, 17, 20};
  constexpr UINT kText[] = {0, 1, 2, 6, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = {kOrder[i], strings::kSummaryFirstObjectType + kText[i]};
  return lines;
}();

}  // namespace

std::uint32_t ApduLengthFromCode(std::uint32_t code) {
  constexpr std::uint32_t kLengths[] = {50, 128, 206, 480, 1024, 1476};
  return code < std::size(kLengths) ? kLengths[code] : 0;
}

CBacnetDeviceProp::CBacnetDeviceProp(CTableObj* owner, CBacnetDeviceProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}) {
  // The base has already filled in the defaults of S; a source then overwrites the settings, but
  // not m_values.
  if (source != nullptr) Copy(*source);
}

void CBacnetDeviceProp::AppendSummaryPart(CString& text, const S& s) {
  SummaryText summary(text);
  // The code is added to the first text's id, so the eight texts for codes 0 to 7 must be
  // consecutive.
  summary.Named(strings::kSummaryMaxSegments, strings::kMaxSegmentsFirst + s.maxSegmentsCode)
      .Line(strings::kSummaryMaxWindow, s.maxWindowSize)
      .Line(strings::kSummaryMaxApdu, ApduLengthFromCode(s.maxApduCode))
      .Line(strings::kSummaryMaxItems, s.maxItemsPerRequest)
      .Line(strings::kSummaryCommandPriority, s.commandPriority);
  constexpr UINT kCovTexts[] = {strings::kCovUnacknowledged, strings::kCovAcknowledged, strings::kCovNone};
  // The mode indexes the array unchecked and relies on the range 0 to 2 set in kFields.
  summary.Named(strings::kSummaryCovMode, kCovTexts[static_cast<std::uint32_t>(s.covMode)]);
  if (s.covMode != CovMode::None) {
    summary.Choice(s.cancelCovOnShutdown, strings::kSummaryCancelCov, strings::kSummaryKeepCov)
        .Line(strings::kSummaryResubscription, s.covResubscriptionInterval);
  }
  // The temporary CString lives until the end of this whole chained statement, which keeps the
  // pointer valid while Line runs.
  summary.Choice(s.importMethod == ImportMethod::CsvFile, strings::kSummaryImportFile, strings::kSummaryImportDevice)
      .Line(strings::kSummaryImportFileName, static_cast<const WCHAR*>(CString(s.importFile.c_str())))
      .Text(strings::kSummaryImportObjects);
  // The mask 0x1B has bits 0, 1, 3 and 4 set and so gives four lines, in table order rather than
  // bit order.
  for (const ObjectTypeLine& line : kImportObjectLines) {
    if ((s.importObjectTypes >> line.objectType) & 1) summary.Text(line.text);
  }
  summary
      .Choice(s.generationOptions & kRequiredPropertiesOnly, strings::kSummaryRequiredOnly,
              strings::kSummaryAllProperties)
      .Choice(s.generationOptions & kReadWriteWhereAllowed, strings::kSummaryReadWrite, strings::kSummaryDefaultAccess)
      .Choice(s.generationOptions & kObjectNamesAsGroups, strings::kSummaryObjectNames, strings::kSummaryGenericNames)
      .Choice(s.discover, strings::kSummaryDiscoverYes, strings::kSummaryDiscoverNo);
  // Either the scope or the fixed address is shown, because only one of them applies.
  if (s.discover) {
    summary.Named(strings::kSummaryScope, strings::kScopeFirst + static_cast<std::uint32_t>(s.discoveryScope));
  } else {
    summary.Address(strings::kSummaryDeviceAddress, s.deviceAddress);
  }
}

}  // namespace nx::bacnet
