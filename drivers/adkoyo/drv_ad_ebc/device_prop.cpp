/*
 * Keeps an EBC device's watchdog and port settings as a versioned record and as XML, and prints
 * them in a summary. The schema table handles the record, while the overridden hooks supply what
 * depends on the device's model: defaults, the ports of old records and the XML branch to write.
 * The model is looked up from the owning device at each call, so a changed model takes effect
 * without rebuilding the object. DeviceSettingsOf is how other code gets the settings, with or
 * without a stored object.
 */
#include "drivers/adkoyo/drv_ad_ebc/device_prop.h"

#include <array>

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/adkoyo/drv_ad_ebc/strings.h"

namespace nx::ebc {
namespace {

using S = EbcDeviceSettings;
using kit::Member;
using kit::RecordKind;

// The two ports carry a trailing 1, the record version that brought them in; FixUpRecord fills
// them for records below that version, so the two places must stay in step.
constexpr auto kFields = std::to_array<kit::Field<S>>({
    Member(&S::watchdogOn).InRecord(RecordKind::Dword, 0),
    Member(&S::watchdogMs).InRecord(RecordKind::Dword, 1),
    Member(&S::port).InRecord(RecordKind::Word, 2, 1),
    Member(&S::generationPort).InRecord(RecordKind::Word, 3, 1),
});
constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CEbcDeviceProp::kVersion,
                                 .recordName = u"EBC_Device_Prop",
                                 .unreadableNameRewinds = true};

// The type check has to come before the static_cast, which verifies nothing itself. An owner of
// another kind yields null, and the model then reads as -1.
CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

int ModelOf(CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return model != nullptr ? ModelIndex(model) : -1;
}

// Only the communications port varies with the model. The generation port keeps the struct's own
// default, for GS drives too.
S DefaultsOf(int model) {
  S s;
  s.port = DefaultPortOf(model);
  return s;
}

// A number element of `parent`, or `fallback` when it is absent.
std::uint16_t PortIn(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* name, std::uint16_t fallback) {
  XmlFirstInt32 value = 0;
  if (xml->ReadElement(parent, prefix, name, true, value) == nullptr) return fallback;
  return static_cast<std::uint16_t>(value);
}

// The off state is set first, so a missing LinkWatchDog, or one with neither child, ends as off
// with 60 ms. Disabled wins over Timeout when both stand there.
void ReadWatchdog(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  s.watchdogOn = 0;
  s.watchdogMs = kDefaultWatchdogMs;
  void* watchdog = xml->GetElement(element, prefix, u"LinkWatchDog", false);
  if (watchdog == nullptr) return;
  if (void* disabled = xml->GetElement(watchdog, prefix, u"Disabled", false); disabled != nullptr) {
    xml->ReleaseElement(disabled);
  } else {
    XmlFirstInt32 ms = 0;
    if (xml->ReadElement(watchdog, prefix, u"Timeout", true, ms) != nullptr) {
      s.watchdogOn = 1;
      s.watchdogMs = static_cast<std::uint32_t>(ms);
    }
  }
  xml->ReleaseElement(watchdog);
}

// The element found picks the branch, not the model, which matters just when neither branch
// exists. A GSDevice without its port element gets 502, a NonGSDevice the EBC default, and the
// latter leaves the generation port at its default.
void ReadPorts(CXmlFile* xml, void* element, const WCHAR* prefix, int model, S& s) {
  const S defaults = DefaultsOf(model);
  s.port = defaults.port;
  s.generationPort = defaults.generationPort;
  void* settings = xml->GetElement(element, prefix, u"CommunicationSettings", false);
  if (settings == nullptr) return;
  if (void* other = xml->GetElement(settings, prefix, u"NonGSDevice", false); other != nullptr) {
    s.port = PortIn(xml, other, prefix, u"CommunicationsPort", koyo::kEbcDefaultPort);
    xml->ReleaseElement(other);
  } else if (void* gs = xml->GetElement(settings, prefix, u"GSDevice", false); gs != nullptr) {
    s.port = PortIn(xml, gs, prefix, u"CommunicationsPort", kGsDefaultPort);
    s.generationPort = PortIn(xml, gs, prefix, u"AutoTagDatabaseGenerationPort", koyo::kEbcDefaultPort);
    xml->ReleaseElement(gs);
  }
  xml->ReleaseElement(settings);
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The stored time-out stays untouched: with the watchdog on at 500, a base controller gets 500 and
// a GS model 0.
std::uint32_t EbcDeviceSettings::WatchdogFor(int model) const {
  return watchdogOn != 0 && !IsGsModel(model) ? watchdogMs : 0;
}

std::uint16_t DefaultPortOf(int model) { return IsGsModel(model) ? kGsDefaultPort : koyo::kEbcDefaultPort; }

// The base class is built before m_device, so the model is not yet known to it and plain defaults
// go in. A source then overwrites them through Copy.
CEbcDeviceProp::CEbcDeviceProp(CTableObj* owner, CEbcDeviceProp* source)
    : SchemaProp(owner, kSchema, {}, S{}), m_device(DeviceOf(owner)) {
  if (source != nullptr) Copy(*source);
}

int CEbcDeviceProp::Model() const { return ModelOf(m_device); }

S CEbcDeviceProp::NewRecord() const { return DefaultsOf(Model()); }

// An unknown model (-1) is reported as variant 0, the same as the first model, so the result is
// never negative.
int CEbcDeviceProp::Variant() const { return Model() < 0 ? 0 : Model(); }

// A record from before the ports has those of the device's model.
void CEbcDeviceProp::FixUpRecord(S& s, WORD version) {
  if (version >= 1) return;
  const S defaults = NewRecord();
  s.port = defaults.port;
  s.generationPort = defaults.generationPort;
}

// Absent elements fall back to defaults instead of failing the load, hence the constant true.
bool CEbcDeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  ReadWatchdog(xml, element, prefix, s);
  ReadPorts(xml, element, prefix, Model(), s);
  return true;
}

bool CEbcDeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  void* watchdog = xml->WriteElement(element, prefix, u"LinkWatchDog", false, u"");
  if (watchdog == nullptr) return false;
  // With the watchdog off the time-out is not written: off with 500 ms loads back as off with 60.
  // A failure here is held until the end, so the element is released and the ports are still
  // tried.
  const bool watchdogSaved = s.watchdogOn != 0 ? xml->WriteElement(watchdog, prefix, u"Timeout", true,
                                                                   static_cast<XmlFirstInt32>(s.watchdogMs)) != nullptr
                                               : xml->WriteElement(watchdog, prefix, u"Disabled", true, u"") != nullptr;
  xml->ReleaseElement(watchdog);
  void* settings = xml->WriteElement(element, prefix, u"CommunicationSettings", false, u"");
  if (settings == nullptr) return false;
  const bool gs = IsGsModel(Model());
  void* device = xml->WriteElement(settings, prefix, gs ? u"GSDevice" : u"NonGSDevice", false, u"");
  bool portsSaved = device != nullptr &&
                    xml->WriteElement(device, prefix, u"CommunicationsPort", true, XmlFirstInt32{s.port}) != nullptr;
  // The generation port is written for GS models alone, and only after the first port went in, so
  // an earlier failure is not overwritten by a later success.
  if (gs && portsSaved) {
    portsSaved = xml->WriteElement(device, prefix, u"AutoTagDatabaseGenerationPort", true,
                                   XmlFirstInt32{s.generationPort}) != nullptr;
  }
  if (device != nullptr) xml->ReleaseElement(device);
  xml->ReleaseElement(settings);
  return watchdogSaved && portsSaved;
}

// The watchdog's line (with its time-out when on) and the ports, the generation port a GS
// drive's only.
void CEbcDeviceProp::AppendSummaryPart(CString& text, const S& s) {
  CString line;
  // Format takes variable arguments, so the inner string is passed as a plain pointer. Its
  // temporary lives until the full statement ends, long enough for the call.
  line.Format(
      Loaded(strings::kSummaryWatchdog),
      static_cast<const WCHAR*>(Loaded(s.watchdogOn != 0 ? strings::kSummaryEnabled : strings::kSummaryDisabled)));
  text += line;
  if (s.watchdogOn != 0) {
    line.Format(Loaded(strings::kSummaryWatchdogTimeout), static_cast<int>(s.watchdogMs));
    text += line;
  }
  line.Format(Loaded(strings::kSummaryPort), static_cast<int>(s.port));
  text += line;
  if (IsGsModel(Model())) {
    line.Format(Loaded(strings::kSummaryGenerationPort), static_cast<int>(s.generationPort));
    text += line;
  }
}

EbcDeviceSettings DeviceSettingsOf(CDevice* device) {
  auto* own = device != nullptr ? dynamic_cast<CEbcDeviceProp*>(device->GetCustomProp()) : nullptr;
  // The caller gets a copy by value, so later edits to the stored settings do not reach it. A null
  // device also ends here, with the defaults for model -1.
  return own != nullptr ? own->Get() : DefaultsOf(ModelOf(device));
}

}  // namespace nx::ebc
