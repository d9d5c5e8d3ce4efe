/*
 * Ties each member of the settings struct to a slot of the binary record and to an XML element in
 * one constexpr table, which the base class works from. The same settings are also written out as
 * readable text from the module's string table, and handed by value to callers that hold only a
 * general property pointer.
 */
#include "drivers/siemens/drv_s5_3964r/device_prop.h"

#include <array>

#include "drivers/siemens/drv_s5_3964r/strings.h"
#include "platform/resources/string_table.h"

namespace nx::s5_3964r {
namespace {

using S = S5DeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroup = u"S5DeviceSettings";

template <class T>
constexpr Field<S> Setting(T S::*member, RecordKind kind, int slot, WORD since, XmlKind xml, const WCHAR* element) {
  // `since` is the first record version that holds the slot. A version 0 record has no byte order,
  // for example, so reverseByteOrder takes its default.
  return Member(member)
      .InRecord(kind, slot, since)
      .InXml(xml, kGroup, element)
      .WhenAbsent(Absent::Default, Absent::Default);
}

// Version 0 records end after the handshaking bit, version 1 after the byte order.
constexpr auto kFields = std::to_array<Field<S>>({
    Setting(&S::useBcc, RecordKind::Dword, 0, 0, XmlKind::Bool, u"UseBcc"),
    Setting(&S::cpuNumberGiven, RecordKind::Dword, 1, 0, XmlKind::Bool, u"CpuNumberGiven"),
    Setting(&S::cpuNumber, RecordKind::Byte, 2, 0, XmlKind::Number, u"CpuNumber"),
    Setting(&S::handshakeGiven, RecordKind::Dword, 3, 0, XmlKind::Bool, u"HandshakeGiven"),
    Setting(&S::handshakeByte, RecordKind::Byte, 4, 0, XmlKind::Number, u"HandshakeByte"),
    Setting(&S::handshakeBit, RecordKind::Byte, 5, 0, XmlKind::Number, u"HandshakeBit"),
    Setting(&S::reverseByteOrder, RecordKind::Dword, 6, 1, XmlKind::Bool, u"ReverseByteOrder"),
    Setting(&S::passFullLengthStrings, RecordKind::Dword, 7, 2, XmlKind::Bool, u"PassFullLengthStrings"),
    Setting(&S::nullReplacement, RecordKind::Byte, 8, 2, XmlKind::Number, u"NullReplacement"),
});

// The version equals the highest `since` in the table. A further setting needs a new slot and a
// higher version, because stored records end at the slots of their own version.
constexpr kit::Schema<S> kSchema{kFields, C3964DeviceProp::kVersion};
constexpr kit::PropRules kRules{.inUse = kit::InUse::Ignore};

// The address of kSchema serves only to find the module whose strings are read; a string that is
// not found adds nothing.
CString Own(UINT id) { return CString(resources::LoadStringOfModuleAt(&kSchema, id).value_or(u"").c_str()); }

void AppendNumber(CString& text, UINT label, int value) {
  text += Own(label);
  text.AppendFormat(u" %d\r\n", value);
}

}  // namespace

C3964DeviceProp::C3964DeviceProp(CTableObj* owner, C3964DeviceProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  // Without a source the values of S{} stay in place.
  if (source != nullptr) Copy(*source);
}

// The summary replaces the text.
void C3964DeviceProp::GetSettingsText(CString& text) {
  const S s = Get();
  text = Own(s.useBcc != 0 ? strings::kUsingBcc : strings::kNotUsingBcc);
  if (s.cpuNumberGiven != 0) {
    AppendNumber(text, strings::kCpuNumber, s.cpuNumber);
  } else {
    text += Own(strings::kNoCpuNumber);
  }
  if (s.handshakeGiven != 0) {
    AppendNumber(text, strings::kHandshakeByte, s.handshakeByte);
    AppendNumber(text, strings::kHandshakeBit, s.handshakeBit);
  } else {
    text += Own(strings::kNoHandshake);
  }
  text += Own(s.reverseByteOrder != 0 ? strings::kReversed : strings::kNotReversed);
  if (s.passFullLengthStrings != 0) {
    text += Own(strings::kFullLengthStrings);
    text += Own(strings::kNullReplacement);
    // The replacement byte matters only for full-length strings, so it is listed in this branch
    // alone; the default prints as 0x20.
    text.AppendFormat(u" 0x%02X\r\n", s.nullReplacement);
  } else {
    text += Own(strings::kTerminatedStrings);
  }
}

S5DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  // The cast gives null both for a null pointer and for another driver's object, and either way
  // the caller gets the defaults.
  auto* own = dynamic_cast<C3964DeviceProp*>(prop);
  return own != nullptr ? own->Get() : S5DeviceSettings{};
}

}  // namespace nx::s5_3964r
