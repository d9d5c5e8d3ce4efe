/*
 * Maps the channel and device settings to their stored record and XML forms through constexpr
 * field tables, and finds the settings that belong to a channel or device. Each settings object
 * hands its schema, rules and starting values to SchemaProp, then copies a source if there is one.
 * A device's starting values depend on its model, so the owner's model has to be known when the
 * object is constructed. Lookups accept null and fall back to the defaults of the Modbus model.
 */
#include "drivers/modbus/drv_modbus_listen/settings.h"

#include <algorithm>
#include <array>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_listen/strings.h"
#include "platform/text/compare.h"

namespace nx::modbus_listen {
namespace {

using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::XmlKind;

// The channel record, after its name: the communications time-out (version 0) and the request
// time-out (1).
constexpr std::array kChannelFields{
    Member(&ChannelSettings::communicationsTimeoutS)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, u"Timeout", u"CommunicationsTimeout")
        .AtMost(ChannelSettings::kMaxCommunicationsTimeoutS)
        .Format(strings::kCommunicationsTimeoutText),
    Member(&ChannelSettings::requestTimeoutMs)
        .InRecord(RecordKind::Dword, 1, 1)
        .InXml(XmlKind::Number, u"Timeout", u"RequestTimeout")
        .AtMost(ChannelSettings::kMaxRequestTimeoutMs)
        .Format(strings::kRequestTimeoutText),
};
// The schema's version matches the newest field version in the table, here 1 for the request
// time-out. A field added later needs a higher number in both places.
constexpr nx::kit::Schema<ChannelSettings> kChannelSchema{kChannelFields, ModbusUnsolSer_Channel_Prop::kVersion,
                                                          u"ModbusUnsolSer_Channel_Prop"};
constexpr nx::kit::PropRules kChannelRules{.inUse = nx::kit::InUse::Ignore};

// The device record: two values of version 0 that nothing keeps, zero-based and first word low,
// the allowed addresses (2), bad until written (3), first double word low (4). Fields an older
// record lacks keep the values the object has.
using D = SlaveDeviceSettings;
// In InRecord the second argument is the field's place in the record and the third the version
// that added it. The list need not follow the places: first double word low stands at place 6 but
// is listed before the allowed addresses at place 4. Changing a place would misread records
// already stored.
constexpr std::array kDeviceFields{
    nx::kit::Dropped<D>().InRecord(RecordKind::Dword, 0, 0, 1),
    nx::kit::Dropped<D>().InRecord(RecordKind::Dword, 1, 0, 1),
    Member(&D::zeroBased).InRecord(RecordKind::Flag, 2).InXml(XmlKind::Bool, u"Memory", u"ZeroBasedAddressing"),
    Member(&D::firstWordLow)
        .InRecord(RecordKind::Flag, 3)
        .InXml(XmlKind::Bool, u"Memory", u"FirstWordLow32BitDataTypes"),
    Member(&D::firstDwordLow)
        .InRecord(RecordKind::Flag, 6, 4)
        .InXml(XmlKind::Bool, u"Memory", u"FirstDWordLow64BitDataTypes"),
    Member(&D::allowedAddresses)
        .InRecord(RecordKind::Dword, 4, 2)
        .InXml(XmlKind::Number, u"Memory", u"AllowAddresses")
        .Clamped(D::kMinAddresses, D::kMaxAddresses),
    Member(&D::badUntilWrite).InRecord(RecordKind::Flag, 5, 3).InXml(XmlKind::Bool, u"Memory", u"DataBadUntilWrite"),
};
constexpr nx::kit::Schema<D> kDeviceSchema{kDeviceFields, CModbusSlaveDeviceProp::kVersion};
// Loading starts from the object's current values. A version 3 record has no first double word
// low, so a "Daniels/Enron" device keeps the false its constructor set instead of the struct's
// default of true.
constexpr nx::kit::PropRules kDeviceRules{.recordStart = nx::kit::LoadStart::Current};

// The type is tested before the downcast; a null owner or another kind of object gives null, which
// ModelOf then treats as Modbus.
CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

}  // namespace

// The address count (9999) and bad until written (off) stay at the struct's defaults for both
// models.
SlaveDeviceSettings DefaultDeviceSettings(Model model) {
  SlaveDeviceSettings s;
  const bool on = model == Model::Modbus;
  s.zeroBased = on;
  s.firstWordLow = on;
  s.firstDwordLow = on;
  return s;
}

// For example, 100 becomes 9999 and 70000 becomes 65536.
DWORD ClampAllowedAddresses(DWORD addresses) {
  return std::clamp(addresses, SlaveDeviceSettings::kMinAddresses, SlaveDeviceSettings::kMaxAddresses);
}

// The comparison ignores case. A null device or any other model name counts as Modbus.
Model ModelOf(CDevice* device) {
  if (device != nullptr && nx::text::CompareNoCase(device->GetModel(), kModelNames[1]) == 0) {
    return Model::DanielsEnron;
  }
  return Model::Modbus;
}

CModbusSlaveDeviceProp* DevicePropOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  return device != nullptr ? static_cast<CModbusSlaveDeviceProp*>(device->GetCustomProp()) : nullptr;
}

ModbusUnsolSer_Channel_Prop* ChannelPropOf(CChannel* channel) {
  return channel != nullptr ? static_cast<ModbusUnsolSer_Channel_Prop*>(channel->GetCustomProp()) : nullptr;
}

// Returns a copy, so a caller that keeps it does not see later changes to the settings object.
SlaveDeviceSettings SettingsOf(CDevice* device) {
  if (CModbusSlaveDeviceProp* prop = DevicePropOf(device)) return prop->Get();
  return DefaultDeviceSettings(ModelOf(device));
}

// A source brings its settings but not its tag count, which starts at 0 in the new object.
ModbusUnsolSer_Channel_Prop::ModbusUnsolSer_Channel_Prop(CTableObj* owner, const ModbusUnsolSer_Channel_Prop* source)
    : SchemaProp(owner, kChannelSchema, kChannelRules, ChannelSettings{}) {
  if (source != nullptr) Copy(*source);
}

CModbusSlaveDeviceProp::CModbusSlaveDeviceProp(CTableObj* owner, const CModbusSlaveDeviceProp* source)
    : SchemaProp(owner, kDeviceSchema, kDeviceRules, DefaultDeviceSettings(ModelOf(DeviceOf(owner)))) {
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::modbus_listen
