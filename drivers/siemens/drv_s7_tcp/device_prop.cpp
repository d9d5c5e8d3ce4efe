#include "drivers/siemens/drv_s7_tcp/device_prop.h"

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/strings.h"

namespace nx::s7tcp {
namespace {

using S = S7DeviceSettings;
using kit::Absent;
using kit::RecordKind;
using kit::XmlKind;

// Every field but the block size may change while the driver holds the device.
constexpr auto kRecordFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::port).InRecord(RecordKind::Word, 0).WhileInUse(),
    kit::Member(&S::blockSize).InRecord(RecordKind::Dword, 1),
    kit::Member(&S::protocol).InRecord(RecordKind::Dword, 2).Clamped(kProtocolUdp, kProtocolTcp).WhileInUse(),
    kit::Member(&S::linkType).InRecord(RecordKind::Dword, 3).Clamped(kLinkPg, kLinkPc).WhileInUse(),
    kit::Member(&S::rack).InRecord(RecordKind::Byte, 4).AtMost(kHighestRack).WhileInUse(),
    kit::Member(&S::slot).InRecord(RecordKind::Byte, 5).Clamped(kLowestSlot, kHighestSlot).WhileInUse(),
    kit::Member(&S::localTsap).InRecord(RecordKind::Word, 6, 1).WhileInUse(),
    kit::Member(&S::remoteTsap).InRecord(RecordKind::Word, 7, 1).WhileInUse(),
    kit::Member(&S::mpiId).InRecord(RecordKind::Byte, 8, 2).AtMost(kHighestMpiId).WhileInUse(),
    kit::Member(&S::littleEndian).InRecord(RecordKind::Dword, 9, 3).WhileInUse(),
});
constexpr kit::Schema<S> kRecord{kRecordFields, CS7DeviceProp::kVersion};
constexpr kit::PropRules kRules{};
constexpr kit::Schema<S7ChannelSettings> kChannelSchema{.fields = {}, .version = CS7ChannelProp::kVersion};

// Unknown link type text reads as 0, which fails the load.
constexpr kit::Spelling kLinkSpellings[] = {{kLinkPc, {u"PC"}}, {kLinkPg, {u"PG"}}, {kLinkOp, {u"OP"}}};

constexpr kit::Field<S> InXml(kit::Field<S> f, XmlKind kind, const WCHAR* group, const WCHAR* element) {
  return f.InXml(kind, group, element).WhenAbsent(Absent::Default, Absent::Default);
}

constexpr const WCHAR* kCommunications = u"Communications";
constexpr const WCHAR* kAddressing = u"AddressingOptions";

constexpr kit::Field<S> kPortXml = InXml(kit::Member(&S::port), XmlKind::Number, kCommunications, u"Port");
constexpr kit::Field<S> kByteOrderXml =
    InXml(kit::Member(&S::littleEndian), XmlKind::Bool, kAddressing, u"UseLittleEndianByteOrder");

constexpr auto kS7200Fields = std::to_array<kit::Field<S>>({
    kPortXml,
    InXml(kit::Member(&S::localTsap), XmlKind::Number, kCommunications, u"LocalTSAP"),
    InXml(kit::Member(&S::remoteTsap), XmlKind::Number, kCommunications, u"RemoteTSAP"),
    kByteOrderXml,
});
constexpr auto kS7300Fields = std::to_array<kit::Field<S>>({
    kPortXml,
    InXml(kit::Member(&S::linkType), XmlKind::Choice, kCommunications, u"LinkType").OneOf({kLinkSpellings, 0}),
    InXml(kit::Member(&S::rack), XmlKind::Number, kCommunications, u"Rack").AtMost(kHighestRack),
    InXml(kit::Member(&S::slot), XmlKind::Number, kCommunications, u"Slot").Clamped(kLowestSlot, kHighestSlot),
    kByteOrderXml,
});
constexpr auto kNetLinkFields = std::to_array<kit::Field<S>>({
    kPortXml,
    InXml(kit::Member(&S::mpiId), XmlKind::Number, kCommunications, u"MPIID").AtMost(kHighestMpiId),
    kByteOrderXml,
});
constexpr kit::Schema<S> kS7200Xml{kS7200Fields, CS7DeviceProp::kVersion};
constexpr kit::Schema<S> kS7300Xml{kS7300Fields, CS7DeviceProp::kVersion};
constexpr kit::Schema<S> kNetLinkXml{kNetLinkFields, CS7DeviceProp::kVersion};

const kit::Schema<S>& XmlSchemaOf(int model) {
  if (model == kS7200) return kS7200Xml;
  return IsNetLinkModel(model) ? kNetLinkXml : kS7300Xml;
}

constexpr const WCHAR* kModelElements[kModelCount] = {u"S7200", u"S7300", u"S7400", u"NetLinkS7300", u"NetLinkS7400"};

CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

const WCHAR* LinkTypeText(std::uint32_t linkType) {
  for (const kit::Spelling& s : kLinkSpellings) {
    if (s.value == linkType) return s.names[0].data();
  }
  return u"PC";
}

}  // namespace

CS7DeviceProp::CS7DeviceProp(CTableObj* owner, CS7DeviceProp* source)
    : SchemaProp(owner, kRecord, kRules, S{}), m_device(DeviceOf(owner)) {
  if (source != nullptr) Copy(*source);
}

int CS7DeviceProp::Model() const {
  return m_device != nullptr && m_device->GetModel() != nullptr ? ModelIndex(m_device->GetModel()) : -1;
}

S CS7DeviceProp::Rules(S settings) const {
  settings.blockSize = ShownBlockSize(settings.blockSize, Model());
  return settings;
}

int CS7DeviceProp::Variant() const { return Model() < 0 ? 0 : Model(); }

bool CS7DeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  const int model = Model();
  if (model < 0) return false;
  void* settings = xml->GetElement(element, prefix, kModelElements[model], false);
  if (settings == nullptr) return false;
  kit::ReadXml(xml, settings, prefix, XmlSchemaOf(model), NewRecord(), s);
  xml->ReleaseElement(settings);
  return s.linkType != 0;
}

bool CS7DeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  const int model = Model();
  if (model < 0) return false;
  void* settings = xml->WriteElement(element, prefix, kModelElements[model], false, u"");
  if (settings == nullptr) return false;
  const bool ok = kit::WriteXml(xml, settings, prefix, XmlSchemaOf(model), s, model);
  xml->ReleaseElement(settings);
  return ok;
}

void CS7DeviceProp::AppendSummaryPart(CString& text, const S& s) {
  const CString lineBreak = Loaded(strings::kLineBreak);
  bool first = true;
  auto line = [&](UINT format, auto value) {
    if (!first) text += lineBreak;
    first = false;
    text.AppendFormat(static_cast<const WCHAR*>(Loaded(format)), value);
  };
  const int model = Model();
  line(strings::kSummaryPort, static_cast<int>(s.port));
  if (IsDirectS7300Or400(model)) {
    line(strings::kSummaryLinkType, LinkTypeText(s.linkType));
    line(strings::kSummaryRack, static_cast<int>(s.rack));
    line(strings::kSummarySlot, static_cast<int>(s.slot));
  } else if (IsNetLinkModel(model)) {
    line(strings::kSummaryMpiId, static_cast<int>(s.mpiId));
  } else if (model == kS7200) {
    line(strings::kSummaryLocalTsap, static_cast<unsigned>(s.localTsap));
    line(strings::kSummaryRemoteTsap, static_cast<unsigned>(s.remoteTsap));
  }
  const CString order = Loaded(s.littleEndian ? strings::kLittle : strings::kBig);
  line(strings::kSummaryByteOrder, static_cast<const WCHAR*>(order));
}

CS7ChannelProp::CS7ChannelProp(CTableObj* owner, CS7ChannelProp* source)
    : SchemaProp(owner, kChannelSchema, kit::PropRules{.inUse = kit::InUse::Ignore}, S7ChannelSettings{}) {
  if (source != nullptr) Copy(*source);
}

}  // namespace nx::s7tcp
