/*
 * Describes how a device's settings are stored and shown, and applies the limits and model rules
 * to them. One compile-time schema ties each setting to its record position, XML name and summary
 * text, and CModbusDeviceProp hands that schema to the generic SchemaProp. The device's model is
 * the shared input: it selects the defaults, the values WithModelRules fixes and the schema
 * entries that are left out. SettingsOf gives callers a plain copy, taken from the device's
 * settings object or, without one, from the model's defaults.
 */
#include "drivers/modbus/drv_modbus_rtu/settings.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/modbus/common/serial_texts.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_rtu/omni_packet_table.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"

namespace nx::modbus_rtu {
namespace {

using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::VariantBit;
using nx::kit::XmlKind;
using nx::modbus_settings::RecordAt;
using S = ModbusDeviceSettings;

// Builds a mask with one bit per model index, the same index that Variant() returns.
constexpr std::uint32_t Models(std::initializer_list<Model> models) {
  std::uint32_t bits = 0;
  for (const Model m : models) bits |= VariantBit(static_cast<int>(m));
  return bits;
}

constexpr std::uint32_t kOmni = Models({Model::Omni});
constexpr std::uint32_t kDaniel = Models({Model::DanielS500});
constexpr std::uint32_t kOneBasedModels = Models({Model::Omni, Model::DanielS500, Model::DynamicFluidMeter});

// The record: block sizes, zero-based and word order (version 0), byte order (1), function 06
// (2), the import file and flags (3), four more data options (4), function 05 (5), TCP framing
// (6), deactivation (7), the framing bytes and repeated message rejection (8).
constexpr auto kFields = [] {
  // The RecordAt pairs follow the member order of kDataOptionFields, not the record's order. Each
  // gives a position and the version that added it, so {10, 4} puts zeroBasedBits at position 10
  // from version 4 on.
  auto data = nx::modbus_settings::DataOptionEntries(
      kDataOptionFields, nx::modbus_serial::DataOptionTexts(strings::kFunction05, strings::kFunction15Only),
      {RecordAt{4, 0}, RecordAt{10, 4}, RecordAt{13, 4}, RecordAt{7, 2}, RecordAt{14, 5}, RecordAt{6, 1},
       RecordAt{5, 0}, RecordAt{12, 4}, RecordAt{11, 4}});
  // The indexes below count in kDataOptionFields order: 0 is zero-based addressing, 5 byte order,
  // 6 word order and 7 double-word order. Each is left out for the models whose value
  // WithModelRules fixes, so the two must change together.
  data[0] = data[0].OmittedFor(kOneBasedModels);
  data[5] = data[5].OmittedFor(kOmni);
  data[6] = data[6].OmittedFor(kOmni);
  data[7] = data[7].OmittedFor(kDaniel);
  // The last two positions are swapped because kBlockSizeFields names the internal block before
  // the holding block, while the record stores holding at 2 and internal at 3.
  const auto blocks = nx::modbus_settings::BlockSizeEntries(
      kBlockSizeFields, {S::kMinCoilBlock, S::kMaxCoilBlock, S::kMinRegisterBlock, S::kMaxRegisterBlock},
      strings::kBlockSizes, {RecordAt{0, 0}, RecordAt{1, 0}, RecordAt{3, 0}, RecordAt{2, 0}});
  const auto import = nx::modbus_settings::ImportEntries(&S::importFile, &S::flags, S::kDisplayDescriptions,
                                                         strings::kImportFileName, strings::kShowDescriptions,
                                                         strings::kHideDescriptions, {RecordAt{8, 3}, RecordAt{9, 3}});
  const std::array own{
      Member(&S::tcpFraming)
          .InRecord(RecordKind::Dword, 15, 6)
          .InXml(XmlKind::Bool, u"Framing", u"UseTcpFraming")
          .WhenAbsent(Absent::Default)
          .Choice(strings::kTcpFraming, strings::kNoTcpFraming),
      Member(&S::leadingBytes)
          .InRecord(RecordKind::Dword, 17, 8)
          .InXml(XmlKind::Number, u"Framing", u"NumLeadingBytes")
          .WhenAbsent(Absent::Default)
          .OmittedFor(kOmni)
          .Format(strings::kLeadingBytes),
      Member(&S::trailingBytes)
          .InRecord(RecordKind::Dword, 18, 8)
          .InXml(XmlKind::Number, u"Framing", u"NumTrailingBytes")
          .WhenAbsent(Absent::Default)
          .OmittedFor(kOmni)
          .Format(strings::kTrailingBytes),
      Member(&S::deactivateOnIllegalAddress)
          .InRecord(RecordKind::Dword, 16, 7)
          .InXml(XmlKind::Bool, u"ErrorHandling", u"DeactivateOnIllegalAddressException")
          .WhenAbsent(Absent::Default)
          .Choice(strings::kDeactivateOnIllegal, strings::kKeepOnIllegal),
      Member(&S::rejectRepeated)
          .InRecord(RecordKind::Dword, 19, 8)
          .InXml(XmlKind::Bool, u"ErrorHandling", u"RepeatedMessageRejection")
          .OmittedFor(kOmni)
          .Choice(strings::kRejectionOn, strings::kRejectionOff),
  };
  return nx::kit::JoinFields(data, blocks, import, own);
}();

// The entries fill positions 0 to 19 without a gap or a duplicate. A new setting needs the next
// free position and a higher version, with kVersion raised to match.
constexpr nx::kit::Schema<S> kSchema{kFields, CModbusDeviceProp::kVersion};

// Records load from the defaults, the XML over the settings the object has; the XML is stored
// with the model's rules applied, Set and the record keep what they are given.
constexpr nx::kit::PropRules kPropRules{
    .recordStart = nx::kit::LoadStart::Blank, .xmlStart = nx::kit::LoadStart::Current, .rulesOnXmlLoad = true};

// The type is checked before the cast; any other owner yields null, which ModelOf turns into the
// generic model.
CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

}  // namespace

ModbusDeviceSettings DefaultSettings(Model model) { return WithModelRules(ModbusDeviceSettings{}, model); }

ModbusDeviceSettings WithModelRules(ModbusDeviceSettings settings, Model model) {
  if (model == Model::Omni) {
    settings.firstWordLow = false;
    settings.modbusByteOrder = true;
    settings.leadingBytes = 0;
    settings.trailingBytes = 0;
    settings.rejectRepeated = 0;
  }
  if (model == Model::DanielS500) settings.firstDwordLow = true;
  if (ForcesOneBasedAddressing(model)) settings.zeroBased = false;
  return settings;
}

DWORD ClampCoilBlock(DWORD size) {
  // Clamping comes before rounding, so the result never drops to 0: 5 gives 8, 45 gives 40 and
  // 3000 gives 2000.
  const DWORD clamped = std::clamp(size, ModbusDeviceSettings::kMinCoilBlock, ModbusDeviceSettings::kMaxCoilBlock);
  return clamped - clamped % 8;
}

DWORD ClampRegisterBlock(DWORD size) {
  // 0 becomes 1 and 200 becomes 125, the most registers one Modbus read can return.
  return std::clamp(size, ModbusDeviceSettings::kMinRegisterBlock, ModbusDeviceSettings::kMaxRegisterBlock);
}

Model ModelOf(CDevice* device) {
  if (device == nullptr) return Model::Modbus;
  return FindModel(device->GetModel()).value_or(Model::Modbus);
}

ModbusDeviceSettings SettingsOf(CDevice* device) {
  // A device of this driver only ever holds the settings object this driver made for it.
  if (device != nullptr) {
    if (auto* prop = static_cast<CModbusDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  return DefaultSettings(ModelOf(device));
}

// DeviceOf is called twice because the base is constructed before m_device is set. The copy waits
// for the body, when m_device is ready for the overrides that ask for the model.
CModbusDeviceProp::CModbusDeviceProp(CTableObj* owner, const CModbusDeviceProp* source)
    : SchemaProp(owner, kSchema, kPropRules, DefaultSettings(ModelOf(DeviceOf(owner)))), m_device(DeviceOf(owner)) {
  if (source != nullptr) Copy(*source);
}

// Defined here, where COmniPacketTable is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CModbusDeviceProp::~CModbusDeviceProp() = default;

// Looked up on each call rather than stored, so a change of the device's model takes effect at
// once.
Model CModbusDeviceProp::CurrentModel() const { return ModelOf(m_device); }

ModbusDeviceSettings CModbusDeviceProp::Rules(ModbusDeviceSettings settings) const {
  return WithModelRules(settings, CurrentModel());
}

int CModbusDeviceProp::Variant() const { return static_cast<int>(CurrentModel()); }

void CModbusDeviceProp::ApplySettingsRecord(nx::bytes::ByteReader record) {
  // All six values are read before anything is changed, so a record that is too short leaves the
  // settings as they were. Sizes out of range are adjusted, not refused: 50 coils become 48.
  std::uint32_t values[6] = {};
  for (std::uint32_t& value : values) {
    if (!record.u32le(value)) return;
  }
  Modify([&](ModbusDeviceSettings& s) {
    s.outputCoilBlock = ClampCoilBlock(values[0]);
    s.inputCoilBlock = ClampCoilBlock(values[1]);
    s.holdingBlock = ClampRegisterBlock(values[2]);
    s.internalBlock = ClampRegisterBlock(values[3]);
    s.zeroBased = values[4] != 0;
    s.firstWordLow = values[5] != 0;
  });
}

COmniPacketTable& CModbusDeviceProp::GetOmniPacketTable() {
  // The lock keeps two first calls from making two tables. It ends on return and so does not cover
  // use of the table, which lives as long as this object.
  nx::kit::PropLock lock(*this);
  if (m_omniTable == nullptr) m_omniTable = std::make_unique<COmniPacketTable>();
  return *m_omniTable;
}

}  // namespace nx::modbus_rtu
