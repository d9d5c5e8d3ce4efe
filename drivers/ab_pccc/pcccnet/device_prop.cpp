/*
 * Describes the device settings once, as a table of fields from which the shared schema code
 * handles the binary record, the XML and the summary text. The SLC slot list doesn't fit a plain
 * field, so the three part methods handle its XML and summary, and each asks Slc() first.
 */
#include "drivers/ab_pccc/pcccnet/device_prop.h"

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/common/slc_module_list.h"
#include "drivers/ab_pccc/common/slot_record_part.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/ab_pccc/pcccnet/strings.h"

namespace nx::pcccnet {
namespace {

using S = EthDeviceSettings;
using kit::Absent;
using kit::RecordKind;
using kit::XmlKind;

// "TCP/IP" in any case is TCP; any other text is UDP; no element at all is TCP.
constexpr kit::Spelling kProtocolSpellings[] = {{kProtocolTcp, {u"TCP/IP"}}, {kProtocolUdp, {u"UDP"}}};

// The numbers given to InRecord and InPart set the place in the record, which differs from the
// order here: port 0, request size 1, protocol 2, slots 3, dst 4. Changing them would misread
// saved projects.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, u"Communications", u"Port")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kPortSummary),
    kit::Member(&S::protocol)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Choice, u"Communications", u"Protocol")
        .OneOf({kProtocolSpellings, kProtocolUdp})
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kProtocolSummary),
    kit::Member(&S::requestSize)
        .InRecord(RecordKind::Word, 1)
        .InXml(XmlKind::Number, u"Communications", u"RequestSize")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kRequestSizeSummary),
    kit::Part<S>().InPart(&ab_pccc::SlotRecordPart<S>::kPart, 3),
    kit::Member(&S::dst)
        .InRecord(RecordKind::Word, 4, 1)
        .InXml(XmlKind::Number, nullptr, u"ProtocolParameters")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(strings::kDstSummary),
});

constexpr kit::Schema<S> kSchema{kFields, CAbEthDeviceProp::kVersion};
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current};

// The type is checked before the cast; an owner that is null or not a device gives null, and Slc()
// is then false.
CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CAbEthDeviceProp::CAbEthDeviceProp(CTableObj* owner, CAbEthDeviceProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}), m_device(DeviceOf(owner)) {
  if (source != nullptr) Copy(*source);
}

// Looked up on each call, so a model assigned or changed after construction counts.
bool CAbEthDeviceProp::Slc() const {
  return m_device != nullptr && m_device->GetModel() != nullptr && ModelIndex(m_device->GetModel()) == kModelSlc;
}

// Other models report success and leave the slots untouched; only a failed module list read makes
// the load fail.
bool CAbEthDeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  return !Slc() || ab_pccc::ReadSlcModuleList(xml, element, prefix, strings::kSlcTexts, s.slots);
}

bool CAbEthDeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  return !Slc() || ab_pccc::WriteSlcModuleList(xml, element, prefix, strings::kSlcTexts, s.slots);
}

void CAbEthDeviceProp::AppendSummaryPart(CString& text, const S& s) {
  if (!Slc()) return;
  int configured = 0;
  for (const pccc::SlcSlot& slot : s.slots) configured += slot.Empty() ? 0 : 1;
  // An SLC without modules still gets its line, with a count of 0. The temporary string from
  // Loaded lives until the whole call ends, so the pointer to its text stays valid.
  text.AppendFormat(static_cast<const WCHAR*>(Loaded(strings::kSlotSummary)), configured,
                    pccc::SumSlotWords(s.slots, true, pccc::kSlcSlots + 1),
                    pccc::SumSlotWords(s.slots, false, pccc::kSlcSlots + 1));
}

}  // namespace nx::pcccnet
