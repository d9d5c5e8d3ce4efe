// The device's `Device` element in XML projects. Which elements a device writes depends on
// its driver's flags and first model; a load gives every setting the file leaves out its
// default.
#include <cstdint>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/xml/xml_file.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/enumeration_text.h"
#include "server/model/driver_host/ip_address_text.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/channel_persistence_elements.h"
#include "server/model/persistence/channel_persistence_namespace.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

namespace model = nx::model;
using model::ElementHandle;

namespace {

// Written as the Format of a text ID; a load accepts it in any letter case.
constexpr const WCHAR* kStringIdFormat = u"String";
// The address of a device that was never given one: stored as it is, though it is no
// address a device could have.
constexpr const WCHAR* kUnsetEncapsulationIP = u"255.255.255.255";
constexpr int kDefaultEncapsulationPort = 2101;

// An ID text read the way "%o", "%d" and "%x" read it: leading blanks, an optional sign,
// then digits of the base up to the first other character ("0x" may start a hexadecimal
// number). Nothing that parses gives 0. The number wraps at 32 bits.
int ParseId(const CString& text, int format) {
  // A format that is neither octal nor hexadecimal is read as decimal.
  const int base = format == CModelInfo::IDFORMAT_OCTAL ? 8 : format == CModelInfo::IDFORMAT_HEX ? 16 : 10;
  const WCHAR* at = text;
  while (*at == u' ' || *at == u'\t') ++at;
  bool negative = false;
  if (*at == u'-' || *at == u'+') negative = *at++ == u'-';
  // "0x1F" read as hexadecimal skips the prefix and gives 1 * 16 + 15 = 31. Read as decimal it
  // stops at the "x" and gives 0.
  if (base == 16 && at[0] == u'0' && (at[1] == u'x' || at[1] == u'X')) at += 2;
  // The sum is unsigned because its overflow is then well defined: "4294967297" wraps to 1.
  std::uint32_t value = 0;
  for (;; ++at) {
    int digit = -1;
    if (*at >= u'0' && *at <= u'9')
      digit = *at - u'0';
    else if (*at >= u'a' && *at <= u'f')
      digit = *at - u'a' + 10;
    else if (*at >= u'A' && *at <= u'F')
      digit = *at - u'A' + 10;
    // Letters are recognised in every base and turned away here when too large, as are decimal
    // digits: "19" in octal stops at the 9 and gives 1.
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  // Negating the unsigned value avoids signed overflow. "-1" gives -1, and so does "ffffffff" in
  // hexadecimal.
  return static_cast<int>(negative ? 0u - value : value);
}

// Octal and hexadecimal print the bit pattern without sign or prefix, so -1 becomes "ffffffff",
// which ParseId turns back into -1.
CString FormatId(int id, int format) {
  CString text;
  const auto bits = static_cast<unsigned>(id);
  if (format == CModelInfo::IDFORMAT_OCTAL)
    text.Format(u"%o", bits);
  else if (format == CModelInfo::IDFORMAT_HEX)
    text.Format(u"%x", bits);
  else
    text.Format(u"%d", id);
  return text;
}

}  // namespace

// ---- load ----

int CDevice::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CTableObj::Load(xml, element, prefix)) return 0;
  // The steps below take namespace, models, flags and defaults from the driver, so a device
  // without one cannot be loaded.
  if (m_driver == nullptr) return 0;
  bool enabled = true;
  bool simulated = false;
  // The results are not checked: an absent element is no failure, and the preset values serve as
  // the defaults.
  xml->ReadElement(element, prefix, u"Enabled", true, enabled);
  xml->ReadElement(element, prefix, u"Simulated", true, simulated);
  {
    model::RecordLock lock(*this);
    m_enabled = enabled;
    m_simulated = simulated;
  }
  LoadModelElement(xml, element, prefix);
  if (!LoadIdElement(xml, element, prefix) || !LoadEncapsulationElement(xml, element, prefix)) return 0;
  LoadTimingAndDemotionElements(xml, element, prefix);
  if (!LoadGenerationElement(xml, element, prefix) || !LoadCustomElement(xml, element, prefix)) return 0;
  // Groups come before tags here, the reverse of the binary record.
  if (!m_tagGroups->Load(xml, element, prefix, u"TagGroupList", u"TagGroup") ||
      !m_tags->Load(xml, element, prefix, u"TagList", u"Tag")) {
    return 0;
  }
  // The tags are published once the whole load has succeeded; a refusal further up returns before
  // any of these updates.
  UpdateTag(model::kTagEnabled, model::BoolValue(enabled));
  UpdateTag(model::kTagSimulated, model::BoolValue(simulated));
  RefreshIdTag();
  UpdateTag(model::kTagAttempts, model::LongValue(m_attempts));
  UpdateTag(model::kTagRequestTimeout, model::LongValue(m_requestTimeout));
  UpdateTag(model::kTagConnectTimeout, model::LongValue(m_connectTimeout));
  RefreshConnectionTags();
  return 1;
}

void CDevice::LoadModelElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // The Model element is in the driver's namespace, whose prefix is the driver's short name, while
  // its ModelInfo container is in the project's.
  const CString schema = m_driver->GetShortName();
  CString name;
  bool found = false;
  if (void* info = xml->GetElement(element, prefix, u"ModelInfo", false)) {
    found = xml->ReadElement(info, schema, u"Model", true, name) != nullptr;
    xml->ReleaseElement(info);
  }
  if (!found) {
    // A missing container or Model element selects the driver's first model, or an empty name when
    // the driver has no models.
    name = m_driver->GetModelCount() > 0 ? CString(m_driver->GetModel(0)->GetName()) : CString();
  } else if (CModelInfo* model = m_driver->FindModel(name); model != nullptr && name != model->GetName()) {
    // As in the binary load, a model found under another name takes the driver's new name, and an
    // unknown name stays as read.
    name = m_driver->GetNewModelName(name);
  }
  model::RecordLock lock(*this);
  m_model = name;
}

bool CDevice::LoadIdElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  {
    // The reset comes first because several paths below return without setting an ID, and they
    // must not leave a former one behind.
    model::RecordLock lock(*this);
    m_numericId = 0;
    m_idText.Empty();
    m_idFormat = kNoIdFormat;
  }
  // The driver's first model decides for the device whether it has an ID and of which type; the
  // device's own model is not asked. SaveIdElement makes the same test, so a driver limited to one
  // device neither writes nor reads the element.
  CModelInfo* first = m_driver->GetModelCount() > 0 ? m_driver->GetModel(0) : nullptr;
  if (first == nullptr || first->GetMaxDevices() <= 1) return true;
  CString text;
  ElementHandle id(xml, xml->ReadElement(element, prefix, u"ID", false, text));
  CString format;
  const bool hasFormat = id && xml->ReadAttribute(id.get(), u"Format", format);
  switch (first->GetIDType()) {
    case CModelInfo::IDTYPE_STRING: {
      // A missing text ID is accepted as empty, without asking the driver.
      if (!id) return true;
      // The attribute may be absent; one that is present must name the format of the first model's
      // ID type.
      if (hasFormat && format.CompareNoCase(kStringIdFormat) != 0) {
        return model::RefuseXml(xml, id.get(), model::kRsnAttributeNotAValue, u"Format",
                                static_cast<const WCHAR*>(format));
      }
      model::RecordLock lock(*this);
      m_idText = text;
      break;
    }
    case CModelInfo::IDTYPE_NUMERIC: {
      int idFormat = CModelInfo::IDFORMAT_DECIMAL;
      // A missing numeric ID leaves the number 0 in decimal format and also skips the driver's
      // check.
      if (!id) {
        model::RecordLock lock(*this);
        m_idFormat = idFormat;
        return true;
      }
      if (hasFormat && !nx::model::host::TextToDeviceIDFormat(format, idFormat)) {
        return model::RefuseXml(xml, id.get(), model::kRsnAttributeNotAValue, u"Format",
                                static_cast<const WCHAR*>(format));
      }
      model::RecordLock lock(*this);
      m_idFormat = idFormat;
      m_numericId = ParseId(text, idFormat);
      // The driver is given the number in decimal whatever the file's format: "1F" with the
      // hexadecimal format is checked as "31".
      text.Format(u"%d", m_numericId);
      break;
    }
    default:
      return false;
  }
  // The lock taken in the case above has gone out of scope here, so the driver is called with the
  // record unlocked.
  return CheckIdWithDriver(xml, id.get(), text);
}

bool CDevice::CheckIdWithDriver(CXmlFile* xml, void* idElement, CString& id) {
  CChannel* channel = GetChannel();
  // The driver is reached through the channel, so a device that has no channel passes unchecked.
  if (channel == nullptr) return true;
  // The driver's own check: the channel's would also apply the models' device limits, which
  // a project that the driver accepts need not meet.
  CDriver* driver = channel->GetDriver();
  // A channel without a driver counts as a refusal, since nothing can confirm the ID.
  if (driver != nullptr && driver->IsDeviceIDValid(channel, this, m_model, id, nullptr) != 0) return true;
  LogEventById(model::kEvtDeviceIdRejected, static_cast<const WCHAR*>(id), GetName(), channel->GetName(),
               static_cast<const WCHAR*>(xml->GetPath()));
  return model::RefuseXml(xml, idElement, model::kEvtDeviceIdRejected, static_cast<const WCHAR*>(id), GetName(),
                          channel->GetName(), static_cast<const WCHAR*>(xml->GetPath()));
}

bool CDevice::LoadEncapsulationElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // These defaults hold when the driver lacks the flag, when the container is absent, and for a
  // port or protocol missing from it.
  CString address(kUnsetEncapsulationIP);
  int port = kDefaultEncapsulationPort;
  int protocol = ETHERNET_PROTOCOL_TCPIP;
  if (HasDriverFlag(kDriverFlagEncapsulation)) {
    if (ElementHandle container{xml, xml->GetElement(element, prefix, u"EthernetEncapsulation", false)}) {
      // Once the container is present its address is mandatory, unlike the port and the protocol.
      if (xml->ReadElement(container.get(), prefix, u"IP", true, address) == nullptr) {
        return model::RefuseXml(xml, container.get(), model::kRsnElementMissing, u"IP");
      }
      // The unset address is exempt from the validity check because SaveSettingsElements writes it
      // for a device that was never given another.
      if (address != kUnsetEncapsulationIP && !IsValidIPAddress(address)) {
        CChannel* channel = GetChannel();
        const WCHAR* channelName = channel != nullptr ? channel->GetName() : u"";
        LogEventById(model::kEvtEncapsulationIpInvalid, static_cast<const WCHAR*>(address), GetName(), channelName,
                     static_cast<const WCHAR*>(xml->GetPath()));
        return model::RefuseXml(xml, container.get(), model::kEvtEncapsulationIpInvalid,
                                static_cast<const WCHAR*>(address), GetName(), channelName,
                                static_cast<const WCHAR*>(xml->GetPath()));
      }
      xml->ReadElement(container.get(), prefix, u"Port", true, port);
      if (!model::ReadOptionalEnum(xml, container.get(), prefix, u"Protocol",
                                   nx::model::host::TextToEncapsulationProtocol, protocol)) {
        return false;
      }
    }
  }
  // Assignment waits until the whole element has been accepted, so a refusal leaves the former
  // settings untouched.
  model::RecordLock lock(*this);
  m_encapsulationIP = address;
  m_encapsulationPort = port;
  m_encapsulationProtocol = static_cast<ETHERNET_PROTOCOL>(protocol);
  return true;
}

// True when the channel reports itself serial and also sets the flag passed to it. It asks the
// channel, so the channel's own settings have to be in place before its devices are loaded or
// saved.
bool CDevice::InEncapsulationMode() {
  CChannel* channel = GetChannel();
  bool encapsulation = false;
  return channel != nullptr && channel->IsSerial(&encapsulation) && encapsulation;
}

void CDevice::LoadTimingAndDemotionElements(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // The values stay as they are for a driver without the timing flag or a file without the
  // container, so a load overwrites former settings in these cases too.
  int attempts = 3, requestTimeout = 1000, connectTimeout = 3, delay = 0;
  if (HasDriverFlag(kDriverFlagTiming)) {
    if (ElementHandle timing{xml, xml->GetElement(element, prefix, u"Timing", false)}) {
      // SaveSettingsElements writes the connect timeout under the same condition. When it does not
      // hold, an element in the file is ignored and the timeout becomes 3.
      if (InEncapsulationMode() || HasDriverFlag(kDriverFlagConnectTimeout)) {
        xml->ReadElement(timing.get(), prefix, u"ConnectionTimeoutSeconds", true, connectTimeout);
      }
      xml->ReadElement(timing.get(), prefix, u"ResponseTimeoutMilliseconds", true, requestTimeout);
      xml->ReadElement(timing.get(), prefix, u"FailAfter", true, attempts);
      if (HasDriverFlag(kDriverFlagInterRequestDelay)) {
        xml->ReadElement(timing.get(), prefix, u"InterRequestDelayMilliseconds", true, delay);
      }
    }
  }
  bool demotion = false, discardWrites = false;
  int demoteAfter = 3, demoteFor = 10000;
  // A driver without this flag gets demotion switched off, whatever the file contains.
  if (HasDriverFlag(kDriverFlagAutoDemotion)) {
    if (ElementHandle container{xml, xml->GetElement(element, prefix, u"AutoDemotion", false)}) {
      xml->ReadElement(container.get(), prefix, u"Enabled", true, demotion);
      xml->ReadElement(container.get(), prefix, u"DemoteAfter", true, demoteAfter);
      xml->ReadElement(container.get(), prefix, u"DemoteForMilliseconds", true, demoteFor);
      xml->ReadElement(container.get(), prefix, u"DiscardWrites", true, discardWrites);
    }
  }
  // One lock scope covers all eight assignments, so a reader that takes the lock never sees old
  // and new settings mixed.
  model::RecordLock lock(*this);
  m_attempts = attempts;
  m_requestTimeout = requestTimeout;
  m_connectTimeout = connectTimeout;
  m_interRequestDelay = delay;
  m_demotionEnabled = demotion;
  m_demoteAfter = demoteAfter;
  m_demoteForMs = demoteFor;
  m_discardWrites = discardWrites;
}

bool CDevice::LoadGenerationElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  int startup = AUTODB_STARTUP_NEVER;
  // The fallback for duplicate tags comes from the driver, not from a constant as the other
  // defaults here do.
  int action = m_driver->GetDriverInfo().DefaultAutoDBAction;
  CString group;
  bool allowSubgroups = true;
  if (HasDriverFlag(kDriverFlagAutoTagGeneration)) {
    if (ElementHandle container{xml, xml->GetElement(element, prefix, u"AutoTagGeneration", false)}) {
      // A text that is no value of its enumeration fails the load before any of the four fields is
      // assigned.
      if (!model::ReadOptionalEnum(xml, container.get(), prefix, u"Startup",
                                   nx::model::host::TextToAutoTagGenerationStartup, startup) ||
          !model::ReadOptionalEnum(xml, container.get(), prefix, u"DuplicateTagAction",
                                   nx::model::host::TextToDuplicateTagAction, action)) {
        return false;
      }
      xml->ReadElement(container.get(), prefix, u"Group", true, group);
      xml->ReadElement(container.get(), prefix, u"AllowSubGroups", true, allowSubgroups);
    }
  }
  model::RecordLock lock(*this);
  m_autoTagStartup = static_cast<_tagAUTODBSTARTUP>(startup);
  m_autoTagAction = static_cast<_tagAUTODBACTION>(action);
  m_autoTagGroupName = group;
  m_autoTagAllowSubgroups = allowSubgroups ? 1 : 0;
  return true;
}

bool CDevice::LoadCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (m_customProp == nullptr) return true;
  // Custom properties that the driver cannot express in XML refuse the load even when the file has
  // no container for them, rather than leaving them silently at their defaults.
  if (!HasDriverFlag(kDriverFlagDevicePropertiesXml)) {
    return model::RefuseXml(xml, element, model::kRsnSettingsNotInXml, m_driver->GetDriverName());
  }
  const CString schema = m_driver->GetShortName();
  // The container is in the project's namespace, its content in the driver's.
  ElementHandle container{xml, xml->GetElement(element, prefix, u"CustomDeviceProperties", false)};
  // An absent container succeeds and leaves the custom properties as they are. When they reject
  // the content, RefuseXml reports it and supplies the failing result.
  return !container || m_customProp->Load(xml, container.get(), schema) ||
         model::RefuseXml(xml, container.get(), model::kRsnSettingsRefused, m_driver->GetDriverName());
}

// ---- save ----

int CDevice::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CTableObj::Save(xml, element, prefix)) return 0;
  if (m_driver == nullptr) return 0;
  // The chain fixes the order of the elements and stops at the first one that cannot be written;
  // what was written before it remains in the element.
  if (xml->WriteElement(element, prefix, u"Enabled", true, IsEnabled()) == nullptr ||
      xml->WriteElement(element, prefix, u"Simulated", true, IsSimulated()) == nullptr ||
      !SaveModelElement(xml, element, prefix) || !SaveIdElement(xml, element, prefix) ||
      !SaveSettingsElements(xml, element, prefix) || !SaveCustomElement(xml, element, prefix)) {
    return 0;
  }
  // An empty group or tag table writes no list element at all.
  if (m_tagGroups->GetCount() > 0 && !m_tagGroups->Save(xml, element, prefix, u"TagGroupList", u"TagGroup")) return 0;
  if (m_tags->GetCount() > 0 && !m_tags->Save(xml, element, prefix, u"TagList", u"Tag")) return 0;
  return 1;
}

bool CDevice::SaveModelElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  ElementHandle info{xml, xml->WriteElement(element, prefix, u"ModelInfo", false, CString())};
  // The driver's namespace is declared on the container before Model is written, because that
  // element uses its prefix.
  if (!info || !model::DeclareDriverNamespace(xml, info.get(), *m_driver)) return false;
  CString name = GetModel();
  // When the driver has a single model, its name is written whatever name the device holds.
  if (m_driver->GetModelCount() == 1) name = m_driver->GetModel(0)->GetName();
  return xml->WriteElement(info.get(), m_driver->GetShortName(), u"Model", true, name) != nullptr;
}

bool CDevice::SaveIdElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  CModelInfo* first = m_driver->GetModelCount() > 0 ? m_driver->GetModel(0) : nullptr;
  // The same test as in LoadIdElement; the two have to stay in step, or IDs would be written that
  // a load ignores.
  if (first == nullptr || first->GetMaxDevices() <= 1) return true;
  CString text;
  CString format;
  switch (first->GetIDType()) {
    case CModelInfo::IDTYPE_STRING:
      text = GetStringId();
      format = kStringIdFormat;
      break;
    case CModelInfo::IDTYPE_NUMERIC: {
      // The lock covers more than reading here, since the next step may change m_idFormat.
      model::RecordLock lock(*this);
      // A device without a format of its own takes the model's, and keeps it.
      if (m_idFormat == kNoIdFormat) m_idFormat = first->GetNumIDFormat();
      nx::model::host::DeviceIDFormatToText(m_idFormat, format);
      // A format without a text fails the save before the ID element is created.
      if (format.IsEmpty()) return false;
      // Number 31 in hexadecimal is written as "1f"; the Format attribute added below tells
      // ParseId which base to use.
      text = FormatId(m_numericId, m_idFormat);
      break;
    }
    default:
      return false;
  }
  ElementHandle id{xml, xml->WriteElement(element, prefix, u"ID", false, text)};
  return id && xml->WriteAttribute(id.get(), u"Format", static_cast<const WCHAR*>(format));
}

bool CDevice::SaveSettingsElements(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // Held to the end, so the settings elements all describe one state of the record.
  model::RecordLock lock(*this);
  CChannel* channel = GetChannel();
  _tagCOMPARAMS params{};
  if (channel != nullptr) channel->GetCommParams(params);
  // The element is written only while the channel's port is the encapsulation one. On another port
  // the address, port and protocol are left out, and a later load gives them their defaults.
  if (HasDriverFlag(kDriverFlagEncapsulation) && params.nPort == kPortEncapsulation) {
    ElementHandle container{xml, xml->WriteElement(element, prefix, u"EthernetEncapsulation", false, CString())};
    if (!container || xml->WriteElement(container.get(), prefix, u"IP", true, m_encapsulationIP) == nullptr ||
        xml->WriteElement(container.get(), prefix, u"Port", true, m_encapsulationPort) == nullptr ||
        !model::WriteEnum(xml, container.get(), prefix, u"Protocol", nx::model::host::EncapsulationProtocolToText,
                          m_encapsulationProtocol)) {
      return false;
    }
  }
  if (HasDriverFlag(kDriverFlagTiming)) {
    ElementHandle timing{xml, xml->WriteElement(element, prefix, u"Timing", false, CString())};
    if (!timing) return false;
    // The connect timeout is attempted only under the condition LoadTimingAndDemotionElements
    // uses; otherwise leaving it out is no failure.
    if ((InEncapsulationMode() || HasDriverFlag(kDriverFlagConnectTimeout)) &&
        xml->WriteElement(timing.get(), prefix, u"ConnectionTimeoutSeconds", true, m_connectTimeout) == nullptr) {
      return false;
    }
    if (xml->WriteElement(timing.get(), prefix, u"ResponseTimeoutMilliseconds", true, m_requestTimeout) == nullptr ||
        xml->WriteElement(timing.get(), prefix, u"FailAfter", true, m_attempts) == nullptr) {
      return false;
    }
    if (HasDriverFlag(kDriverFlagInterRequestDelay) &&
        xml->WriteElement(timing.get(), prefix, u"InterRequestDelayMilliseconds", true, m_interRequestDelay) ==
            nullptr) {
      return false;
    }
  }
  if (HasDriverFlag(kDriverFlagAutoDemotion)) {
    ElementHandle container{xml, xml->WriteElement(element, prefix, u"AutoDemotion", false, CString())};
    if (!container || xml->WriteElement(container.get(), prefix, u"Enabled", true, m_demotionEnabled) == nullptr ||
        xml->WriteElement(container.get(), prefix, u"DemoteAfter", true, m_demoteAfter) == nullptr ||
        xml->WriteElement(container.get(), prefix, u"DemoteForMilliseconds", true, m_demoteForMs) == nullptr ||
        xml->WriteElement(container.get(), prefix, u"DiscardWrites", true, m_discardWrites) == nullptr) {
      return false;
    }
  }
  if (HasDriverFlag(kDriverFlagAutoTagGeneration)) {
    // The element is written even when generation is set to never start, so that the other choices
    // survive a save and load.
    ElementHandle container{xml, xml->WriteElement(element, prefix, u"AutoTagGeneration", false, CString())};
    if (!container ||
        !model::WriteEnum(xml, container.get(), prefix, u"Startup", nx::model::host::AutoTagGenerationStartupToText,
                          m_autoTagStartup) ||
        !model::WriteEnum(xml, container.get(), prefix, u"DuplicateTagAction",
                          nx::model::host::DuplicateTagActionToText, m_autoTagAction) ||
        xml->WriteElement(container.get(), prefix, u"Group", true, m_autoTagGroupName) == nullptr ||
        xml->WriteElement(container.get(), prefix, u"AllowSubGroups", true, m_autoTagAllowSubgroups != 0) == nullptr) {
      return false;
    }
  }
  return true;
}

bool CDevice::SaveCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (m_customProp == nullptr) return true;
  // The save fails as a whole instead of producing a file that lacks the custom properties, and
  // the event says which driver is the cause.
  if (!HasDriverFlag(kDriverFlagDevicePropertiesXml)) {
    LogEventById(model::kEvtCustomPropsNotInXml, m_driver->GetDriverName());
    return false;
  }
  ElementHandle container{xml, xml->WriteElement(element, prefix, u"CustomDeviceProperties", false, CString())};
  // The content is written under the driver's prefix, so its namespace has to be declared on the
  // container first.
  return container && model::DeclareDriverNamespace(xml, container.get(), *m_driver) &&
         m_customProp->Save(xml, container.get(), m_driver->GetShortName());
}
