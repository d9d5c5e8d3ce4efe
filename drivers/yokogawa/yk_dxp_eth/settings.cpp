/*
 * Describes the DXP's device settings to the shared recorder code. The common recorder fields are
 * joined with the user ID and user function into one schema, which the form pairs with a function
 * that makes a new record. NewDeviceSettings hands that form and the key file's name to the
 * recorder library, which does the actual building.
 */
#include "drivers/yokogawa/yk_dxp_eth/settings.h"

#include <array>

#include "drivers/yokogawa/yk_dxp_eth/strings.h"

namespace nx::yokogawa::yk_dxp_eth {
namespace {

using recorder::RecorderSettings;
using namespace recorder::settings_fields;

constexpr const WCHAR* kKeyFile = u"yk_dxp_eth.key";

// Each row ties a stored value to its XML word and to the string ID of its text; a word changed
// here no longer matches existing XML.
constexpr std::array<Spelling, 2> kNamings{
    {{recorder::kNamePhysical, {u"Physical Channel Number"}, recorder::strings::kPhysicalChannelNumber},
     {recorder::kNameTagname, {u"Device Tagname"}, recorder::strings::kDeviceTagname}}};
constexpr std::array<Spelling, 2> kFunctions{{{recorder::kUserMonitor, {u"monitor"}, strings::kMonitor},
                                              {recorder::kUserSetting, {u"setting"}, strings::kSetting}}};

// The user ID from version 3 on, the user function from version 4 on; an unknown function in
// the XML is the one of fewer rights.
constexpr auto kFields = kit::JoinFields(
    recorder::CommonRecorderFields(kSettingsVersion, {kNamings, recorder::kNameTagname}, recorder::kNameTagname),
    std::array{Stored(&S::userId, RecordKind::Text, 10, 3, XmlKind::Text, u"UserID")
                   .Format(strings::kSummaryUserId)
                   .SummaryAt(9),
               Stored(&S::userFunction, RecordKind::Dword, 11, 4, XmlKind::Choice, u"UserFunction")
                   .OneOf({kFunctions, recorder::kUserMonitor})
                   .Clamped(recorder::kUserMonitor, recorder::kUserSetting)
                   .Format(strings::kSummaryUserFunction)
                   .SummaryAt(10)});

constexpr kit::Schema<RecorderSettings> kSchema{kFields, kSettingsVersion, nullptr, recorder::FixUpOlderRecord};

RecorderSettings NewRecord() {
  RecorderSettings settings;
  settings.userName = u"user";
  return settings;
}

}  // namespace

// The extern declaration in settings.h gives this constant external linkage; a constexpr at
// namespace scope would otherwise be private to this file.
constexpr recorder::RecorderSettingsForm kSettingsForm{.schema = &kSchema, .newRecord = NewRecord};

CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source) {
  return recorder::NewRecorderSettings(device, source, kSettingsForm, kKeyFile);
}

}  // namespace nx::yokogawa::yk_dxp_eth
