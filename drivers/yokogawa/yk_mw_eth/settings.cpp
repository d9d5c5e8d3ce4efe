/*
 * Describes the device settings as a table of fields and hands it to the recorder library through
 * kSettingsForm. An entry gives a member's place and versions in the binary record and, where it
 * has them, its XML form, limits and summary line. Record and summary places are numbered apart:
 * the date origin is at 10 in the record but at 5 in the summary. What an older record lacks is
 * supplied by FixUpOlderRecord, and a new device starts from NewRecord.
 */
#include "drivers/yokogawa/yk_mw_eth/settings.h"

#include <array>

#include "drivers/yokogawa/yk_mw_eth/strings.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using recorder::RecorderSettings;
using namespace recorder::settings_fields;

constexpr const WCHAR* kKeyFile = u"yk_mw_eth.key";

constexpr std::array<Spelling, 2> kNamings{
    {{recorder::kNamePhysical, {u"Physical Channel Number"}, recorder::strings::kPhysicalChannelNumber},
     {recorder::kNameTagname, {u"Device Tagname"}, recorder::strings::kDeviceTagname}}};
// A row ties the stored number to its spelling and to a string-table ID; the texts under those IDs
// in strings.cpp are the same words and have to be changed together with these.
constexpr std::array<Spelling, 2> kScalings{{{recorder::kScaledValue, {u"Scaled value"}, strings::kScaledValue},
                                             {recorder::kRawValue, {u"Raw value"}, strings::kRawValue}}};

// Records before version 6 hold a value after the date format that is no setting; the measuring
// start is there from version 7 on, the recording start in version 7 only.
constexpr std::array<kit::Field<RecorderSettings>, 13> kFields{
    Stored(&S::port, RecordKind::Dword, 0, 0, XmlKind::Choice, u"Port")
        .OneOf({kPorts, 0})
        .Clamped(0, 0)
        .Format(recorder::strings::kSummaryPort)
        .SummaryAt(0),
    Stored(&S::dataHandling, RecordKind::Dword, 1, 0, XmlKind::Choice, u"DataHandling")
        .OneOf({kHandlings, recorder::kHandlingMinusInf})
        .Clamped(recorder::kHandlingNone, recorder::kHandlingMinusInf)
        .Format(recorder::strings::kSummaryDataHandling)
        .SummaryAt(1),
    kit::Dropped<RecorderSettings>().InRecord(RecordKind::Dword, 3, 0, 6),
    Stored(&S::startMathWhenStart, RecordKind::Dword, 5, 0, XmlKind::Bool, u"StartMathWhenStart")
        .Clamped(0, 1)
        .Choice(recorder::strings::kSummaryStartMathOn, recorder::strings::kSummaryStartMathOff)
        .SummaryAt(2),
    Stored(&S::startMeasuringWhenStart, RecordKind::Dword, 6, 7, XmlKind::Bool, u"StartMeasuringWhenStart")
        .Clamped(0, 1)
        .Choice(strings::kSummaryStartMeasuringOn, strings::kSummaryStartMeasuringOff)
        .SummaryAt(3),
    Member(&S::startRecording)
        .InRecord(RecordKind::Dword, 7, 7, 8)
        .Clamped(0, 1)
        .Choice(strings::kSummaryStartRecordingOn, strings::kSummaryStartRecordingOff)
        .SummaryAt(4),
    Stored(&S::dateTimeOrigin, RecordKind::Dword, 10, 2, XmlKind::Choice, u"DateAndTime")
        .OneOf({kOrigins, recorder::kSystemTime})
        .Clamped(recorder::kDeviceTime, recorder::kSystemTime)
        .Format(recorder::strings::kSummaryDateTime)
        .SummaryAt(5),
    Stored(&S::dateFormat, RecordKind::Dword, 2, 0, XmlKind::Choice, u"DateFormat")
        .OneOf({kDateFormats, recorder::kDayMonthYear})
        .Clamped(recorder::kMonthDayYear, recorder::kDayMonthYear)
        .Format(recorder::strings::kSummaryDateFormat)
        .SummaryAt(6),
    Stored(&S::setClockWhenStart, RecordKind::Dword, 4, 0, XmlKind::Bool, u"SetClockWhenStart")
        .Clamped(0, 1)
        .Choice(recorder::strings::kSummarySetClockOn, recorder::strings::kSummarySetClockOff)
        .SummaryAt(7),
    Stored(&S::generateTagDbUsing, RecordKind::Dword, 11, 2, XmlKind::Choice, u"GenerateTagDBUsing")
        .OneOf({kNamings, recorder::kNameTagname})
        .Clamped(recorder::kNamePhysical, recorder::kNameTagname)
        .Format(recorder::strings::kSummaryGenerateUsing)
        .SummaryAt(8),
    Stored(&S::userName, RecordKind::Text, 8, 1, XmlKind::Text, recorder::kUserNameElement)
        .Format(recorder::strings::kSummaryUserName)
        .SummaryAt(9),
    // In the XML one element a character.
    Member(&S::password)
        .InRecord(RecordKind::Sealed, 9, 1)
        .SealedFrom(kSettingsVersion)
        .InXmlPart(&kPasswordXml, recorder::kCommunications),
    Member(&S::scalingMethod)
        .InRecord(RecordKind::Dword, 12, 5)
        .OneOf({kScalings, recorder::kScaledValue})
        .Clamped(recorder::kScaledValue, recorder::kRawValue)
        .Format(strings::kSummaryScaling)
        .SummaryAt(10),
};

// What an older record lacks: the log-in of version 0, the date origin and naming before
// version 2, the scaling method before version 5.
void FixUpOlderRecord(RecorderSettings& settings, WORD version) {
  // A load starts from the values already there, so without this a version 0 record would take on
  // the log-in set before it, such as the "admin" of a new device.
  if (version == 0) {
    settings.userName.Empty();
    settings.password.Empty();
  }
  // A version 4 record is set to scaled values; a version 5 record keeps the method it holds.
  if (version < 5) settings.scalingMethod = recorder::kScaledValue;
  // Qualified, so that the call reaches the library's function and not this one again. It is made
  // for every version, which is passed on for the library to judge.
  recorder::FixUpOlderRecord(settings, version);
}

// The password entry takes the start of its sealing from the same constant, so raising
// kSettingsVersion would also move that start away from version 9.
constexpr kit::Schema<RecorderSettings> kSchema{kFields, kSettingsVersion, nullptr, FixUpOlderRecord};

// Only the log-in is set here; the other members keep the defaults of RecorderSettings.
RecorderSettings NewRecord() {
  RecorderSettings settings;
  settings.userName = u"admin";
  settings.password = recorder::DefaultPassword();
  return settings;
}

}  // namespace

// Both loads begin from the current values, so a field that is absent stays as it was; an XML load
// thus leaves the scaling method and the recording start alone, as neither has an XML entry. The
// extern declaration in settings.h gives this constexpr object the external linkage it would
// otherwise lack.
constexpr recorder::RecorderSettingsForm kSettingsForm{
    .schema = &kSchema,
    .newRecord = NewRecord,
    .rules = {
        .recordStart = kit::LoadStart::Current, .xmlStart = kit::LoadStart::Current, .inUse = kit::InUse::Ignore}};

CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source) {
  return recorder::NewRecorderSettings(device, source, kSettingsForm, kKeyFile);
}

}  // namespace nx::yokogawa::yk_mw_eth
