#include "drivers/modbus/drv_modbus_tcp/device_prop.h"

#include <array>
#include <optional>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"

namespace nx::modbus_tcp {
namespace {

using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::VariantBit;
using kit::XmlKind;
using modbus_settings::RecordAt;
using S = DeviceSettings;

constexpr std::uint32_t Models(std::initializer_list<Model> models) {
  std::uint32_t bits = 0;
  for (const Model m : models) bits |= VariantBit(static_cast<int>(m));
  return bits;
}

constexpr std::uint32_t kAllModels = (std::uint32_t{1} << kModelCount) - 1;
constexpr std::uint32_t kModbusOnly = kAllModels & ~Models({Model::Modbus});
constexpr std::uint32_t kMailboxOnly = kAllModels & ~Models({Model::Mailbox});
constexpr std::uint32_t kRegisterMaps = Models({Model::Instromet, Model::RoxarRfm, Model::FluentaFgm});
constexpr std::uint32_t kHighWordFirst = Models({Model::RoxarRfm, Model::FluentaFgm});
// A summary condition beyond the models' bits: the device is served from the driver's map.
constexpr std::uint32_t kLocalSlave = std::uint32_t{1} << 31;

constexpr std::array<kit::Spelling, 2> kProtocols{{{1, {u"TCP/IP"}}, {0, {u"UDP"}}}};

constexpr modbus_settings::DataOptionTexts kDataOptionTexts{
    strings::kDataAccessOptions,
    strings::kDataEncodingOptions,
    {{{strings::kZeroBasedAddressing, strings::kOneBasedAddressing},
      {strings::kZeroBasedBits, strings::kOneBasedBits},
      {strings::kMaskWrites, strings::kNoMaskWrites},
      {strings::kFunction06, strings::kFunction16Only},
      {strings::kFunction05, strings::kFunction15Only},
      {strings::kModbusByteOrder, strings::kSwappedByteOrder},
      {strings::kFirstWordLow, strings::kFirstWordHigh},
      {strings::kFirstDwordLow, strings::kFirstDwordHigh},
      {strings::kModiconBits, strings::kNoModiconBits}}}};

// The record: block sizes, zero-based addressing, word order, mask writes and privileges
// (version 0), the port (1), the import file and flags (2), Modicon bits (3), the protocol and
// four data options (4), the time-out (5), function 05 (6), deactivation (7), block string
// reads (8) and bad until write (9). The summary goes its own way through the XML's order:
// the encoding options start with the byte order, and the local slave's lines come before the
// import file.
constexpr auto kFields = [] {
  auto data = modbus_settings::DataOptionEntries(
      kDataOptionFields, kDataOptionTexts,
      {RecordAt{4, 0}, RecordAt{12, 4}, RecordAt{6, 0}, RecordAt{11, 4}, RecordAt{15, 6}, RecordAt{10, 4},
       RecordAt{5, 0}, RecordAt{13, 4}, RecordAt{7, 3}});
  data[0] = data[0].OmittedFor(kRegisterMaps);
  const auto blocks = modbus_settings::BlockSizeEntries(
      kBlockSizeFields, {kMinCoilBlock, kMaxCoilBlock, kMinRegisterBlock, kMaxRegisterBlock}, strings::kBlockSizes,
      {RecordAt{0, 0}, RecordAt{1, 0}, RecordAt{3, 0}, RecordAt{2, 0}});
  const auto import = modbus_settings::ImportEntries(&S::importFile, &S::flags, S::kDisplayDescriptions,
                                                     strings::kImportFileName, strings::kShowDescriptions,
                                                     strings::kHideDescriptions, {RecordAt{20, 2}, RecordAt{21, 2}});
  const std::array communications{
      Member(&S::port)
          .InRecord(RecordKind::Dword, 19, 1)
          .InXml(XmlKind::Number, u"Communications", u"Port")
          .WhileInUse()
          .Format(strings::kPortNumber),
      Member(&S::tcp)
          .InRecord(RecordKind::Dword, 9, 4)
          .InXml(XmlKind::Choice, u"Communications", u"Protocol")
          .OneOf({kProtocols, 1})
          .OmittedFor(kModbusOnly)
          .Format(strings::kIpProtocol),
  };
  const std::array settings{
      data[0],
      data[1],
      data[2],
      data[3],
      data[4],
      kit::EnumMember<&S::privileges>()
          .InRecord(RecordKind::Dword, 8)
          .InXml(XmlKind::Choice, u"Settings", u"ClientPrivileges")
          .OneOf({kPrivilegeSpellings, 0})
          .OmittedFor(kMailboxOnly)
          .Label(strings::kMailboxPrivileges)
          .SummaryWhen(VariantBit(static_cast<int>(Model::Mailbox))),
      data[6].OmittedFor(kHighWordFirst).SummaryAt(2),
      data[5].OmittedFor(kHighWordFirst | Models({Model::Mailbox})).SummaryAt(1),
      data[7].SummaryAt(2),
      data[8].SummaryAt(2),
  };
  const std::array rest{
      blocks[0].SummaryAt(2),
      blocks[1],
      blocks[2],
      blocks[3],
      Member(&S::blockStrings)
          .InRecord(RecordKind::Dword, 17, 8)
          .InXml(XmlKind::Number, u"BlockSizes", u"PerformBlockStringRead")
          .OmittedFor(kModbusOnly)
          .Choice(strings::kBlockStringReads, strings::kNoBlockStringReads)
          .SummaryAt(2),
      import[0].WhileInUse().SummaryAt(4),
      import[1].WhileInUse().SummaryAt(4),
      Member(&S::badUntilWrite)
          .InRecord(RecordKind::Flag, 18, 9)
          .InXml(XmlKind::Bool, nullptr, u"DataBadUntilWrite")
          .OmittedFor(kModbusOnly)
          .Choice(strings::kBadUntilWrite, strings::kGoodOnStartup)
          .SummaryWhen(kLocalSlave)
          .SummaryAt(3),
      Member(&S::communicationsTimeoutS)
          .InRecord(RecordKind::Dword, 14, 5)
          .InXml(XmlKind::Number, nullptr, u"Timeout")
          .OmittedFor(kModbusOnly)
          .Format(strings::kCommTimeout)
          .SummaryWhen(kLocalSlave)
          .SummaryAt(3),
      Member(&S::deactivateOnIllegalAddress)
          .InRecord(RecordKind::Dword, 16, 7)
          .InXml(XmlKind::Bool, u"ErrorHandling", u"DeactivateOnIllegalAddressException")
          .Choice(strings::kDeactivateOnIllegal, strings::kKeepOnIllegal)
          .SummaryAt(4),
      Member(&S::inheritLegacyTimeout),
  };
  return kit::JoinFields(communications, settings, rest);
}();

// Records before version 5 had no time-out of their own: the channel's legacy one is taken.
constexpr kit::Schema<S> kSchema{kFields, CModbusEthernetDeviceProp::kVersion, nullptr,
                                 [](S& s, WORD version) { s.inheritLegacyTimeout = version < 5; }};

// Records load from the blank settings, the XML too, stored with the model's rules applied;
// Set and the record keep what they are given.
constexpr kit::PropRules kPropRules{.rulesOnXmlLoad = true};

CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

S ModelDefaults(CDevice* device) {
  S s;
  s.ApplyModelRules(ModelOf(device));
  return s;
}

std::optional<DeviceId> IdOf(CDevice* device) {
  if (device == nullptr || device->GetStringId() == nullptr) return std::nullopt;
  return ParseDeviceId(device->GetStringId());
}

// The unit of the device's ID; 0 when it does not parse.
std::uint8_t UnitOf(CDevice* device) {
  const std::optional<DeviceId> id = IdOf(device);
  return id ? id->unit : 0;
}

bool IsLocalSlave(CDevice* device, Model model) {
  const std::optional<DeviceId> id = IdOf(device);
  return id && KindOfDevice(model, *id, ThisComputer()) == DeviceKind::LocalSlave;
}

}  // namespace

CModbusEthernetDeviceProp::CModbusEthernetDeviceProp(CTableObj* owner, const CModbusEthernetDeviceProp* source,
                                                     RegistryReader registry, UnitAccessNote noteUnitAccess)
    : SchemaProp(owner, kSchema, kPropRules, ModelDefaults(DeviceOf(owner))),
      m_device(DeviceOf(owner)),
      m_registry(registry),
      m_noteUnitAccess(noteUnitAccess) {
  if (source != nullptr) Copy(*source);
}

Model CModbusEthernetDeviceProp::CurrentModel() const { return ModelOf(m_device); }

DeviceSettings CModbusEthernetDeviceProp::Rules(DeviceSettings settings) const {
  settings.ApplyModelRules(CurrentModel());
  return settings;
}

int CModbusEthernetDeviceProp::Variant() const { return static_cast<int>(CurrentModel()); }

std::uint32_t CModbusEthernetDeviceProp::SummaryConditions(const DeviceSettings& /*settings*/) const {
  const Model model = CurrentModel();
  return VariantBit(static_cast<int>(model)) | (IsLocalSlave(m_device, model) ? kLocalSlave : 0);
}

void CModbusEthernetDeviceProp::FixUpRecord(DeviceSettings& settings, WORD version) {
  if (version < 4) settings.function06 = m_registry != nullptr && m_registry(u"UsepvetSingle", 0) >= 1;
}

void CModbusEthernetDeviceProp::Settle() {
  if (!Inspect([](const S& s) { return s.inheritLegacyTimeout; })) return;
  CTableObj* channel = m_device != nullptr ? m_device->GetParent() : nullptr;
  if (channel == nullptr || channel->GetType() != kRecordChannel) return;
  auto* prop = static_cast<CModbusEthernetChannelProp*>(static_cast<CChannel*>(channel)->GetCustomProp());
  if (prop == nullptr) return;
  const DWORD legacy = prop->GetLegacyTimeout();
  Modify([&](S& s) {
    if (!s.inheritLegacyTimeout) return;
    s.communicationsTimeoutS = legacy;
    s.inheritLegacyTimeout = false;
  });
}

void CModbusEthernetDeviceProp::ApplySettingsRecord(bytes::ByteReader record) {
  Modify([&](S& s) { s.ApplySettingsRecord(record); });
}

DeviceLink CModbusEthernetDeviceProp::Link(Model model) {
  return Inspect([&](const S& s) { return s.LinkFor(model); });
}

bool CModbusEthernetDeviceProp::Set(const DeviceSettings& settings) {
  Settle();
  const auto timeout = [](const S& s) { return s.communicationsTimeoutS; };
  const DWORD before = Inspect(timeout);
  S asked = settings;
  asked.inheritLegacyTimeout = false;
  const bool whole = SchemaProp::Set(asked);
  if (Inspect(timeout) != before && m_noteUnitAccess != nullptr) m_noteUnitAccess(UnitOf(m_device));
  return whole;
}

void CModbusEthernetDeviceProp::SetPort(DWORD port) {
  bool changed = false;
  Modify([&](S& s) {
    changed = s.port != port;
    s.port = port;
  });
  if (changed) SetModified(true);
}

DWORD CModbusEthernetDeviceProp::GetCommTimeout() {
  Settle();
  return Inspect([](const S& s) { return s.communicationsTimeoutS; });
}

bool CModbusEthernetDeviceProp::CommTimeoutElapsed(DWORD since, DWORD now) {
  return SlaveTimeoutElapsed(GetCommTimeout(), since, now);
}

}  // namespace nx::modbus_tcp
