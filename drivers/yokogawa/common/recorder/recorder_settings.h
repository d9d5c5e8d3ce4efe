// The device settings of the recorder drivers (CRecorderSettings): log-in user and password,
// the handling of special values, the date format and the origin of date and time, the naming
// of generated tags, the start-up options, the polling interval and what each driver adds. One
// field table per driver gives the versioned binary record, the "Communications" element of the
// XML and the summary; the fields every recorder shares come from CommonRecorderFields. The
// password is sealed in records from the driver's sealing version on (older records hold it
// plain) and is kept in the XML one "Data" element a character, each character's code combined
// by exclusive or with a key byte; it appears in no summary.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "platform/mfc/cstring.h"

namespace nx::yokogawa::recorder {

inline constexpr std::int32_t kHandlingNone = 0;
inline constexpr std::int32_t kHandlingPlusInf = 1;
inline constexpr std::int32_t kHandlingMinusInf = 2;
inline constexpr std::int32_t kMonthDayYear = 0;
inline constexpr std::int32_t kYearMonthDay = 1;
inline constexpr std::int32_t kDayMonthYear = 2;
inline constexpr std::int32_t kDeviceTime = 0;
inline constexpr std::int32_t kSystemTime = 1;
inline constexpr std::int32_t kNamePhysical = 0;
inline constexpr std::int32_t kNameTagname = 1;
inline constexpr std::int32_t kNameTagnameEnhanced = 2;
inline constexpr std::int32_t kScaledValue = 0;
inline constexpr std::int32_t kRawValue = 1;
inline constexpr std::int32_t kUserMonitor = 0;
inline constexpr std::int32_t kUserSetting = 1;

inline constexpr std::int32_t kMinPollingInterval = 10;
inline constexpr std::int32_t kMaxPollingInterval = 30000;
// The recorders' TCP port, which is no setting.
inline constexpr std::uint16_t kRecorderPort = 34260;

// The values of a blank record (what fields an old record lacks read as); a new record's are
// the driver's (RecorderSettingsForm::newRecord).
struct RecorderSettings {
  std::int32_t port = 0;  // the index in the port list, whose one entry is "Ethernet"
  std::int32_t dataHandling = kHandlingNone;
  std::int32_t dateFormat = kMonthDayYear;
  std::int32_t dateTimeOrigin = kDeviceTime;
  std::int32_t pollingInterval = 1000;
  std::int32_t setClockWhenStart = 0;
  std::int32_t startMathWhenStart = 0;
  std::int32_t startMeasuringWhenStart = 0;
  std::int32_t startRecording = 0;  // kept for the device's life, in no current record
  CString userName;
  CString password;
  std::int32_t generateTagDbUsing = kNamePhysical;
  std::int32_t scalingMethod = kScaledValue;
  CString userId;
  std::int32_t userFunction = kUserMonitor;
};

// The XML group of the settings, and the user name's element in it unless the driver spells it
// otherwise.
inline constexpr const WCHAR* kCommunications = u"Communications";
inline constexpr const WCHAR* kUserNameElement = u"UserName";

namespace settings_fields {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::Spelling;
using kit::XmlKind;
using S = RecorderSettings;

inline constexpr std::array<Spelling, 1> kPorts{{{0, {u"ETHERNET"}, strings::kEthernet}}};
inline constexpr std::array<Spelling, 3> kHandlings{{{kHandlingNone, {u"None"}, strings::kHandlingNone},
                                                     {kHandlingPlusInf, {u"+INF"}, strings::kHandlingPlusInf},
                                                     {kHandlingMinusInf, {u"-INF"}, strings::kHandlingMinusInf}}};
inline constexpr std::array<Spelling, 2> kOrigins{
    {{kDeviceTime, {u"Device Time"}, strings::kDeviceTime}, {kSystemTime, {u"System Time"}, strings::kSystemTime}}};
inline constexpr std::array<Spelling, 3> kDateFormats{{{kMonthDayYear, {u"MM/DD/YY"}, strings::kMonthDayYear},
                                                       {kYearMonthDay, {u"YY/MM/DD"}, strings::kYearMonthDay},
                                                       {kDayMonthYear, {u"DD/MM/YY"}, strings::kDayMonthYear}}};

// The password's elements, a new record's where they are missing.
bool ReadPasswordPart(IXmlFile* xml, void* group, const WCHAR* prefix, const S& defaults, S& settings);
bool WritePasswordPart(IXmlFile* xml, void* group, const WCHAR* prefix, const S& settings);
inline constexpr kit::XmlPart<S> kPasswordXml{ReadPasswordPart, WritePasswordPart};

// A field in the record at `slot` from `since` on and in the "Communications" element, which
// reads as a new record's value where the element or the whole group is missing.
template <class T>
constexpr kit::Field<S> Stored(T S::*member, RecordKind kind, int slot, WORD since, XmlKind xml, const WCHAR* element) {
  return Member(member)
      .InRecord(kind, slot, since)
      .InXml(xml, kCommunications, element)
      .WhenAbsent(Absent::Default, Absent::Default);
}

}  // namespace settings_fields

// The fields every recorder keeps, in the order of the XML, each with its slot in the record
// (the user name and password from version 1 on, the date origin and naming from version 2 on)
// and its place in the summary (0 to 8). `naming` spells the driver's tag namings, the highest
// `highestNaming`. Any text but the first spellings reads as the last value of a choice.
constexpr std::array<kit::Field<RecorderSettings>, 10> CommonRecorderFields(
    WORD sealedFrom, kit::Choices naming, std::int32_t highestNaming, const WCHAR* userElement = kUserNameElement) {
  using namespace settings_fields;
  return {
      Stored(&S::port, RecordKind::Dword, 0, 0, XmlKind::Choice, u"Port")
          .OneOf({kPorts, 0})
          .Clamped(0, 0)
          .Format(strings::kSummaryPort)
          .SummaryAt(0),
      Stored(&S::dataHandling, RecordKind::Dword, 1, 0, XmlKind::Choice, u"DataHandling")
          .OneOf({kHandlings, kHandlingMinusInf})
          .Clamped(kHandlingNone, kHandlingMinusInf)
          .Format(strings::kSummaryDataHandling)
          .SummaryAt(2),
      Stored(&S::pollingInterval, RecordKind::Dword, 3, 0, XmlKind::Number, u"PollingInterval")
          .Clamped(kMinPollingInterval, kMaxPollingInterval)
          .Format(strings::kSummaryPollInterval)
          .SummaryAt(1),
      Stored(&S::startMathWhenStart, RecordKind::Dword, 5, 0, XmlKind::Bool, u"StartMathWhenStart")
          .Clamped(0, 1)
          .Choice(strings::kSummaryStartMathOn, strings::kSummaryStartMathOff)
          .SummaryAt(3),
      Stored(&S::dateTimeOrigin, RecordKind::Dword, 8, 2, XmlKind::Choice, u"DateTimeOrigin")
          .OneOf({kOrigins, kSystemTime})
          .Clamped(kDeviceTime, kSystemTime)
          .Format(strings::kSummaryDateTime)
          .SummaryAt(4),
      Stored(&S::dateFormat, RecordKind::Dword, 2, 0, XmlKind::Choice, u"DateFormat")
          .OneOf({kDateFormats, kDayMonthYear})
          .Clamped(kMonthDayYear, kDayMonthYear)
          .Format(strings::kSummaryDateFormat)
          .SummaryAt(5),
      Stored(&S::setClockWhenStart, RecordKind::Dword, 4, 0, XmlKind::Bool, u"SetClockWhenStart")
          .Clamped(0, 1)
          .Choice(strings::kSummarySetClockOn, strings::kSummarySetClockOff)
          .SummaryAt(6),
      Stored(&S::generateTagDbUsing, RecordKind::Dword, 9, 2, XmlKind::Choice, u"GenerateTagDBUsing")
          .OneOf(naming)
          .Clamped(kNamePhysical, highestNaming)
          .Format(strings::kSummaryGenerateUsing)
          .SummaryAt(7),
      Stored(&S::userName, RecordKind::Text, 6, 1, XmlKind::Text, userElement)
          .Format(strings::kSummaryUserName)
          .SummaryAt(8),
      // In the XML one element a character (password_xml.h).
      Member(&S::password)
          .InRecord(RecordKind::Sealed, 7, 1)
          .SealedFrom(sealedFrom)
          .InXmlPart(&kPasswordXml, kCommunications),
  };
}

// Records before version 2 named generated tags by the device's tag names and took the date
// and time from the device.
void FixUpOlderRecord(RecorderSettings& settings, WORD version);

// What a driver's settings are beyond the common part.
struct RecorderSettingsForm {
  const kit::Schema<RecorderSettings>* schema = nullptr;
  RecorderSettings (*newRecord)() = nullptr;
  // The user name of XML settings without their "Communications" element (null: the new
  // record's).
  const WCHAR* userWithoutSettings = nullptr;
  // The user name of a "Communications" element without the user name's (null: the new
  // record's), and that element's name.
  const WCHAR* userWithoutElement = nullptr;
  const WCHAR* userElement = kUserNameElement;
  // What a load starts from: a blank record, or (where fields an older record or the XML lacks
  // keep their values) the settings held.
  kit::PropRules rules{.inUse = kit::InUse::Ignore};
};

class CRecorderSettings final : public kit::SchemaProp<RecorderSettings> {
 public:
  // A new record, or with `source` a copy of its settings. `sealing` seals the password in
  // the record.
  CRecorderSettings(CTableObj* owner, const CRecorderSettings* source, const RecorderSettingsForm& form,
                    std::unique_ptr<kit::SecretSealing> sealing);

  void Copy(const CCustomProp& other) override;

  std::uint16_t Port() const { return kRecorderPort; }
  // Set once message 2506 ("no more logins") was logged, cleared by a request that succeeds;
  // never stored. The setter tells whether the mark changed.
  bool SetNoMoreLoginsMark(bool set);
  bool NoMoreLoginsMark() const { return m_noMoreLogins.load(); }

 private:
  RecorderSettings NewRecord() const override { return m_form.newRecord(); }
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, RecorderSettings& settings) override;
  kit::SecretSealing* Sealing() override { return m_sealing.get(); }

  const RecorderSettingsForm& m_form;
  const std::unique_ptr<kit::SecretSealing> m_sealing;
  std::atomic<bool> m_noMoreLogins{false};
};

// The password of a new device that logs in as "admin": the driver's registry value
// "DefaultPassword", one character unless the site sets its own.
CString DefaultPassword();

// drv_CreateDeviceCustomProp of a recorder driver: new settings of the form, or a copy of
// `source`; the passwords sealed with the key in the file `keyFile` beside the driver module.
CCustomProp* NewRecorderSettings(CTableObj* device, CCustomProp* source, const RecorderSettingsForm& form,
                                 const WCHAR* keyFile);

}  // namespace nx::yokogawa::recorder
