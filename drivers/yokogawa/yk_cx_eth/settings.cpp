#include "drivers/yokogawa/yk_cx_eth/settings.h"

#include <array>

namespace nx::yokogawa::yk_cx_eth {
namespace {

using recorder::RecorderSettings;
using namespace recorder::settings_fields;

constexpr const WCHAR* kKeyFile = u"yk_cx_eth.key";
constexpr const WCHAR* kUserElement = u"Username";

constexpr std::array<Spelling, 2> kNamings{
    {{recorder::kNamePhysical, {u"Physical Channel Number"}, recorder::strings::kPhysicalChannelNumber},
     {recorder::kNameTagname, {u"Device Tagname"}, recorder::strings::kDeviceTagname}}};

constexpr auto kFields = recorder::CommonRecorderFields(kSettingsVersion, {kNamings, recorder::kNameTagname},
                                                        recorder::kNameTagname, kUserElement);

constexpr kit::Schema<RecorderSettings> kSchema{kFields, kSettingsVersion, nullptr, recorder::FixUpOlderRecord};

RecorderSettings NewRecord() {
  RecorderSettings settings;
  settings.userName = u"admin";
  settings.password = recorder::DefaultPassword();
  return settings;
}

}  // namespace

constexpr recorder::RecorderSettingsForm kSettingsForm{
    .schema = &kSchema, .newRecord = NewRecord, .userWithoutElement = u"Admin", .userElement = kUserElement};

CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source) {
  return recorder::NewRecorderSettings(device, source, kSettingsForm, kKeyFile);
}

}  // namespace nx::yokogawa::yk_cx_eth
