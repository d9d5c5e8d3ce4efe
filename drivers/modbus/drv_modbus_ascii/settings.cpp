/*
 * Describes how a device's settings are stored and keeps them within the limits of its model. The
 * field list ties members to their record places, XML names and texts, and the property object
 * hands that schema to its base class. WithRules is the one place where limits are applied, both
 * for the property object and for the defaults that SettingsOf returns when a device has no such
 * object.
 */
#include "drivers/modbus/drv_modbus_ascii/settings.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/modbus/common/serial_texts.h"
#include "drivers/modbus/drv_modbus_ascii/strings.h"

namespace nx::modbus_ascii {
namespace {

using nx::kit::Member;
using nx::modbus_settings::RecordAt;
using S = AsciiDeviceSettings;

DWORD ClampCoilBlock(DWORD size) {
  const DWORD clamped = std::clamp(size, S::kMinCoilBlock, S::kMaxCoilBlock);
  // Rounding down follows the clamp: 100 becomes 96. The page's lower limit of 8 is itself a
  // multiple of 8, so rounding cannot fall below it.
  return clamped - clamped % 8;
}

DWORD ClampRegisterBlock(DWORD size) { return std::clamp(size, S::kMinRegisterBlock, S::kMaxRegisterBlock); }

// The record: block sizes, zero-based and word order (version 0), seven more data options, the
// import file and flags (1), function 05 (2), block reads of strings (3).
constexpr auto kFields = [] {
  // Each RecordAt gives a place in the record and the version that added it, so function 05 sits
  // at place 14 from version 2. Entries follow the order of the member lists, not of the places.
  // Places 0 to 15 are each used once across the four groups; moving one would make saved records
  // read into the wrong members.
  const auto data = nx::modbus_settings::DataOptionEntries(
      kDataOptionFields, nx::modbus_serial::DataOptionTexts(strings::kFunction05, strings::kFunction15Only),
      {RecordAt{4, 0}, RecordAt{8, 1}, RecordAt{11, 1}, RecordAt{7, 1}, RecordAt{14, 2}, RecordAt{6, 1}, RecordAt{5, 0},
       RecordAt{10, 1}, RecordAt{9, 1}});
  const auto blocks = nx::modbus_settings::BlockSizeEntries(
      kBlockSizeFields, {S::kMinCoilBlock, S::kMaxCoilBlock, S::kMinRegisterBlock, S::kMaxRegisterBlock},
      strings::kBlockSizes, {RecordAt{0, 0}, RecordAt{1, 0}, RecordAt{3, 0}, RecordAt{2, 0}});
  const std::array strings{Member(&S::blockStrings)
                               .InRecord(nx::kit::RecordKind::Dword, 15, 3)
                               .InXml(nx::kit::XmlKind::Bool, u"BlockSizes", u"PerformBlockStringRead")};
  const auto import = nx::modbus_settings::ImportEntries(
      &S::importFile, &S::flags, S::kDisplayDescriptions, strings::kImportFileName, strings::kShowDescriptions,
      strings::kHideDescriptions, {RecordAt{12, 1}, RecordAt{13, 1}});
  return nx::kit::JoinFields(data, blocks, strings, import);
}();

constexpr nx::kit::Schema<S> kSchema{kFields, CModbusAsciiDeviceProp::kVersion};

// Loads start from the defaults; Set and the saved record take the model's rules.
constexpr nx::kit::PropRules kPropRules{.rulesOnSet = true, .recordWithRules = true};

CDevice* DeviceOf(CTableObj* owner) {
  // The type is checked before the cast; any other owner counts as no device, which ModelOf treats
  // as Modbus Ascii.
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

}  // namespace

// Applying the rules twice gives the same result as once, so settings may pass through here
// repeatedly.
AsciiDeviceSettings WithRules(AsciiDeviceSettings s, Model model) {
  s.outputCoilBlock = ClampCoilBlock(s.outputCoilBlock);
  s.inputCoilBlock = ClampCoilBlock(s.inputCoilBlock);
  s.holdingBlock = ClampRegisterBlock(s.holdingBlock);
  s.internalBlock = ClampRegisterBlock(s.internalBlock);
  if (model != Model::ModbusAscii) s.blockStrings = false;
  return s;
}

Model ModelOf(CDevice* device) {
  if (device == nullptr) return Model::ModbusAscii;
  // A model name that is not in the table also falls back to Modbus Ascii.
  return FindModel(device->GetModel()).value_or(Model::ModbusAscii);
}

AsciiDeviceSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  if (device != nullptr) {
    if (auto* prop = static_cast<CModbusAsciiDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  return WithRules(AsciiDeviceSettings{}, ModelOf(device));
}

CModbusAsciiDeviceProp::CModbusAsciiDeviceProp(CTableObj* owner, const CModbusAsciiDeviceProp* source)
    : SchemaProp(owner, kSchema, kPropRules, AsciiDeviceSettings{}), m_device(DeviceOf(owner)) {
  // The copy waits for the constructor's body, when m_device is set and Rules can find the model.
  if (source != nullptr) Copy(*source);
}

// The model is looked up on each call, not stored, so the rules follow a change of the device's
// model.
Model CModbusAsciiDeviceProp::CurrentModel() const { return ModelOf(m_device); }

AsciiDeviceSettings CModbusAsciiDeviceProp::Rules(AsciiDeviceSettings settings) const {
  return WithRules(settings, CurrentModel());
}

}  // namespace nx::modbus_ascii
