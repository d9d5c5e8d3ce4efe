#include "drivers/ab_pccc/cipnet/settings/device_record.h"

#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/common/slot_record_part.h"
#include "platform/files/file.h"

namespace nx::cipnet {
namespace {

using S = LogixDeviceSettings;
using kit::Absent;
using kit::RecordKind;
using kit::XmlKind;

// Watchdog, block size, request size and slots keep their value while the device is in use;
// the others may change.
constexpr auto kRecordFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::logixPort).InRecord(RecordKind::Word, 0).WhileInUse(),
    kit::Member(&S::gatewayPort).InRecord(RecordKind::Word, 1, 8).WhileInUse(),
    kit::Member(&S::watchdog).InRecord(RecordKind::Dword, 2, 7),
    kit::Member(&S::arrayBlockSize).InRecord(RecordKind::Word, 3, 1, 2),
    kit::Member(&S::arrayBlockSize).InRecord(RecordKind::Dword, 3, 2),
    kit::Member(&S::transport).InRecord(RecordKind::Dword, 4).WhileInUse(),
    kit::Member(&S::defaultType).InRecord(RecordKind::Dword, 5).WhileInUse(),
    kit::Member(&S::importFile).InRecord(RecordKind::Text, 6).WhileInUse(),
    kit::Member(&S::elementLimit).InRecord(RecordKind::Word, 7, 0, 2).WhileInUse(),
    kit::Member(&S::elementLimit).InRecord(RecordKind::Dword, 7, 2).WhileInUse(),
    kit::Member(&S::options).InRecord(RecordKind::Dword, 8).WhileInUse(),
    kit::Member(&S::requestSize).InRecord(RecordKind::Dword, 9, 3),
    kit::Part<S>().InPart(&ab_pccc::SlotRecordPart<S>::kPart, 10, 3),
    kit::Member(&S::importMethod).InRecord(RecordKind::Dword, 11, 5).WhileInUse(),
    kit::Member(&S::protocol).InRecord(RecordKind::Dword, 12, 5).WhileInUse(),
    kit::Member(&S::functionFileOptions).InRecord(RecordKind::Dword, 13, 9).WhileInUse(),
    kit::Member(&S::tagHierarchy).InRecord(RecordKind::Dword, 14, 10).WhileInUse(),
});

// A default type that is no data type reads as the usual default.
bool IsScalarType(std::int32_t type) { return type >= DATATYPE_DEFAULT && type <= DATATYPE_DATE; }

// What a loaded record of any version holds that no request or page can use, and what older
// versions lacked.
void FixUpRecord(S& s, WORD version) {
  s.arrayBlockSize = UsableArrayBlockSize(s.arrayBlockSize);
  if (!IsScalarType(s.defaultType)) s.defaultType = DATATYPE_FLOAT;
  // Before version 2 the option word was the array limit alone; descriptions were always shown.
  if (version < 2) s.options = (s.options != 0 ? kArrayLimitImposed : 0) | kDisplayDescriptions;
  // Servers before version 4 limited generated names to 31 characters.
  if (version < 4) s.options |= kLimitNameLength;
  if (version <= 5 && s.requestSize == kOldRequestSize) s.requestSize = kDefaultRequestSize;
}

constexpr DeviceSchema kRecord{kRecordFields, CLogixDeviceProp::kVersion, nullptr, FixUpRecord};

constexpr kit::Spelling kTypeSpellings[] = {
    {DATATYPE_DEFAULT, {u"Default"}}, {DATATYPE_STRING, {u"String"}}, {DATATYPE_BOOLEAN, {u"Boolean"}},
    {DATATYPE_CHAR, {u"Char"}},       {DATATYPE_BYTE, {u"Byte"}},     {DATATYPE_SHORT, {u"Short"}},
    {DATATYPE_WORD, {u"Word"}},       {DATATYPE_LONG, {u"Long"}},     {DATATYPE_DWORD, {u"DWord"}},
    {DATATYPE_FLOAT, {u"Float"}},     {DATATYPE_DOUBLE, {u"Double"}}, {DATATYPE_BCD, {u"BCD"}},
    {DATATYPE_LBCD, {u"LBCD"}},       {DATATYPE_DATE, {u"Date"}},
};
constexpr kit::Spelling kProtocolSpellings[] = {
    {kSymbolic, {u"Symbolic"}},
    {kPhysicalNonBlocking, {u"Physical Non-Blocking"}},
    {kPhysicalBlocking, {u"Physical Blocking"}},
};
constexpr kit::Spelling kHierarchySpellings[] = {{kCondensed, {u"Condensed"}}, {kExpanded, {u"Expanded"}}};

constexpr kit::Field<S> InXml(kit::Field<S> f, XmlKind kind, const WCHAR* group, const WCHAR* element) {
  return f.InXml(kind, group, element).WhenAbsent(Absent::Default, Absent::Default);
}

constexpr auto kLogixFields = std::to_array<kit::Field<S>>({
    InXml(kit::Member(&S::logixPort), XmlKind::Number, u"Communications", u"Port"),
    InXml(kit::Member(&S::watchdog), XmlKind::Number, u"Communications", u"InactivityWatchdogSeconds"),
    InXml(kit::Member(&S::arrayBlockSize), XmlKind::Number, u"Communications", u"ArrayBlockSize"),
    InXml(kit::Member(&S::defaultType), XmlKind::Choice, u"Options", u"DefaultDataType")
        .OneOf({kTypeSpellings, DATATYPE_DEFAULT}),
    InXml(kit::Member(&S::options), XmlKind::Bit, u"Options", u"EnablePerformanceStatistics")
        .Bits(kPerformanceStatistics),
    InXml(kit::Member(&S::protocol), XmlKind::Choice, u"Options", u"Protocol")
        .OneOf({kProtocolSpellings, kPhysicalNonBlocking}),
});

constexpr std::uint32_t kNotMicroLogix =
    ~(kit::VariantBit(kEniMicroLogix) | kit::VariantBit(kMicroLogix1100) | kit::VariantBit(kMicroLogix1400));

constexpr auto kGatewayFields = std::to_array<kit::Field<S>>({
    InXml(kit::Member(&S::gatewayPort), XmlKind::Number, nullptr, u"ENETPort"),
    InXml(kit::Member(&S::requestSize), XmlKind::Number, nullptr, u"RequestSize"),
    InXml(kit::Member(&S::functionFileOptions), XmlKind::Bit, nullptr, u"BlockWriteFunctionFiles")
        .Bits(kBlockWriteFunctionFiles)
        .OmittedFor(kNotMicroLogix),
});

constexpr auto kImportDeviceFields = std::to_array<kit::Field<S>>({
    InXml(kit::Member(&S::options), XmlKind::Bit, nullptr, u"LimitNameLength").Bits(kLimitNameLength),
    InXml(kit::Member(&S::tagHierarchy), XmlKind::Choice, nullptr, u"TagHierarchy")
        .OneOf({kHierarchySpellings, kExpanded}),
});

constexpr auto kImportFileFields = std::to_array<kit::Field<S>>({
    InXml(kit::Member(&S::importFile), XmlKind::Text, nullptr, u"FileName"),
    InXml(kit::Member(&S::options), XmlKind::Bit, nullptr, u"LimitNameLength").Bits(kLimitNameLength),
    InXml(kit::Member(&S::tagHierarchy), XmlKind::Choice, nullptr, u"TagHierarchy")
        .OneOf({kHierarchySpellings, kExpanded}),
    InXml(kit::Member(&S::options), XmlKind::Bit, nullptr, u"DisplayDescriptions").Bits(kDisplayDescriptions),
});

constexpr DeviceSchema kLogixXml{kLogixFields, CLogixDeviceProp::kVersion};
constexpr DeviceSchema kGatewayXml{kGatewayFields, CLogixDeviceProp::kVersion};
constexpr DeviceSchema kImportDeviceXml{kImportDeviceFields, CLogixDeviceProp::kVersion};
constexpr DeviceSchema kImportFileXml{kImportFileFields, CLogixDeviceProp::kVersion};

}  // namespace

const DeviceSchema& DeviceRecordSchema() { return kRecord; }
const DeviceSchema& LogixXmlSchema() { return kLogixXml; }
const DeviceSchema& GatewayXmlSchema() { return kGatewayXml; }
const DeviceSchema& ImportDeviceXmlSchema() { return kImportDeviceXml; }
const DeviceSchema& ImportFileXmlSchema() { return kImportFileXml; }

}  // namespace nx::cipnet
