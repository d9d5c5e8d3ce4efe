/*
 * Describes the DX Ethernet device settings as constant tables and hands them to the shared
 * recorder code. The spelling tables go into kFields, kFields into kSchema, and kSettingsForm
 * joins that schema to the function that fills a new record. NewDeviceSettings passes the form on
 * together with the key file's name.
 */
#include "drivers/yokogawa/yk_dx_eth/settings.h"

#include <array>

#include "drivers/yokogawa/yk_dx_eth/strings.h"

namespace nx::yokogawa::yk_dx_eth {
namespace {

using recorder::RecorderSettings;
using namespace recorder::settings_fields;

constexpr const WCHAR* kKeyFile = u"yk_dx_eth.key";

constexpr std::array<Spelling, 3> kNamings{
    {{recorder::kNamePhysical, {u"Physical Channel Number"}, recorder::strings::kPhysicalChannelNumber},
     {recorder::kNameTagname, {u"Device Tagname"}, recorder::strings::kDeviceTagname},
     {recorder::kNameTagnameEnhanced, {u"Device Tagname (Enhanced)"}, strings::kDeviceTagnameEnhanced}}};
// These two values are also the bounds of the field's clamp, so a further scaling method needs a
// wider clamp as well as a row here.
constexpr std::array<Spelling, 2> kScalings{{{recorder::kScaledValue, {u"Scaled value"}, strings::kScaledValue},
                                             {recorder::kRawValue, {u"Raw value"}, strings::kRawValue}}};

// The scaling method is in records from version 5 on and in no XML.
constexpr auto kFields =
    kit::JoinFields(recorder::CommonRecorderFields(kSettingsVersion, {kNamings, recorder::kNameTagnameEnhanced},
                                                   recorder::kNameTagnameEnhanced),
                    std::array{Member(&S::scalingMethod)
                                   .InRecord(RecordKind::Dword, 10, 5)
                                   .OneOf({kScalings, recorder::kScaledValue})
                                   .Clamped(recorder::kScaledValue, recorder::kRawValue)
                                   .Format(strings::kSummaryScaling)
                                   .SummaryAt(9)});

constexpr kit::Schema<RecorderSettings> kSchema{kFields, kSettingsVersion, nullptr, recorder::FixUpOlderRecord};

// The form carries this function and not a finished record, so the default password is fetched at
// each call and a changed one reaches the next new device.
RecorderSettings NewRecord() {
  RecorderSettings settings;
  settings.userName = u"admin";
  settings.password = DefaultPassword();
  return settings;
}

}  // namespace

// Points at kSchema, which therefore needs static storage. The header's extern declaration gives
// this constexpr object external linkage.
constexpr recorder::RecorderSettingsForm kSettingsForm{
    .schema = &kSchema, .newRecord = NewRecord, .userWithoutSettings = u"Admin"};

CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source) {
  return recorder::NewRecorderSettings(device, source, kSettingsForm, kKeyFile);
}

}  // namespace nx::yokogawa::yk_dx_eth
