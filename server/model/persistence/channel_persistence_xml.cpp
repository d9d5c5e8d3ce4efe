// The channel's `Channel` element in XML projects. The connection elements follow the
// driver's interface type and the channel's port; the modem is not part of the XML form.
#include <optional>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/xml/xml_file.h"
#include "platform/sync/lock_order.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/enumeration_text.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/channel_persistence_drivers.h"
#include "server/model/persistence/channel_persistence_elements.h"
#include "server/model/persistence/channel_persistence_namespace.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/custom_prop_lock.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_texts.h"

namespace model = nx::model;
using model::ElementHandle;
using model::EnumText;

namespace {

// Values for elements the project leaves out; the RTS one serves the raise, drop and delay times
// alike.
constexpr int kDefaultWritesToRead = 10;
constexpr DWORD kDefaultRtsTiming = 10;

}  // namespace

// ---- load ----

int CChannel::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // Held until the load returns. The driver is settled first because the connection elements, the
  // custom properties and the device limit are all read through m_driver. A refusal's false
  // becomes the 0 that reports failure.
  model::RecordLock lock(*this);
  if (!CTableObj::Load(xml, element, prefix)) return 0;
  CString driverName;
  if (xml->ReadElement(element, prefix, u"Driver", true, driverName) == nullptr) {
    return model::RefuseXml(xml, element, model::kRsnElementMissing, u"Driver");
  }
  const CString current = model::CurrentDriverName(driverName, model::ProjectForm::Xml);
  // The lookup and the refusal both use the present name, so a project with a renamed driver that
  // is not installed reports the new name, not the one written in the file.
  CDriver* driver = model::FindInstalledDriver(current);
  if (driver == nullptr) {
    return model::RefuseXml(xml, element, model::kEvtDriverNotInstalled, static_cast<const WCHAR*>(current));
  }
  // Must precede the calls below, which use m_driver without a null check. The name is taken from
  // the driver itself, so an old name or other letter case in the file is not carried into the
  // next save.
  m_driver = driver;
  m_driverName = driver->GetDriverName();
  CreateDriverDependentInternalTags();
  if (!LoadConnectionElements(xml, element, prefix)) return 0;

  // Both start at their defaults, which stand when WriteOptimizations is absent. Inside it, a
  // Method text that names no value refuses the load, while a missing WritesToRead does not, as
  // the result of that read is ignored.
  int method = WRITE_LATEST_VALUE;
  int writesToRead = kDefaultWritesToRead;
  if (ElementHandle writes{xml, xml->GetElement(element, prefix, u"WriteOptimizations", false)}) {
    if (!model::ReadOptionalEnum(xml, writes.get(), prefix, u"Method", nx::model::host::TextToWriteOptimizationMethod,
                                 method)) {
      return 0;
    }
    xml->ReadElement(writes.get(), prefix, u"WritesToRead", true, writesToRead);
  }
  m_writeOptimization = static_cast<_tagWRITEOPTIMIZATIONMETHOD>(method);
  m_maxConsecutiveWrites = writesToRead;
  bool diagnostics = false;
  if (ElementHandle container{xml, xml->GetElement(element, prefix, u"Diagnostics", false)}) {
    xml->ReadElement(container.get(), prefix, u"Enabled", true, diagnostics);
  }
  m_diagnosticsEnabled = diagnostics;

  if (!LoadCustomElement(xml, element, prefix)) return 0;
  {
    // The devices this load makes are reached by no other thread before it ends: their
    // properties' lock, taken under the channel's record lock (reading their data, checking
    // their tags' addresses), cannot wait on anyone.
    nx::sync::KnownLockInversion fresh;
    if (!m_devices->Load(xml, element, prefix, u"DeviceList", u"Device")) return 0;
  }
  // The limit comes from the driver's first model, and 0 means no limit, as does a driver without
  // models. The devices are counted once all are loaded: with a limit of 1, a list of two is read
  // whole and then refused.
  const int most = m_driver->GetModelCount() > 0 ? m_driver->GetModel(0)->GetMaxDevices() : 0;
  if (most != 0 && m_devices->GetCount() > most) {
    // The message takes the number through %s, so it is made a text first; the event and the
    // refusal share it.
    CString maximum;
    maximum.Format(u"%d", most);
    LogEventById(model::kEvtTooManyDevicesInFile, static_cast<const WCHAR*>(maximum), GetName(),
                 static_cast<const WCHAR*>(xml->GetPath()));
    return model::RefuseXml(xml, element, model::kEvtTooManyDevicesInFile, static_cast<const WCHAR*>(maximum),
                            GetName(), static_cast<const WCHAR*>(xml->GetPath()));
  }
  // Reached only when nothing was refused, so a failed load publishes no settings tags from here.
  PublishSettingsTags();
  return 1;
}

// The driver's interface type decides which element is looked for: Ethernet needs its own element,
// a framework port needs one of three, and other types read nothing and succeed.
bool CChannel::LoadConnectionElements(CXmlFile* xml, void* element, const WCHAR* prefix) {
  const DWORD interfaceType = m_driver->GetDriverInfo().dwInterfaceType;
  if (interfaceType == kInterfaceEthernet) {
    ElementHandle ethernet{xml, xml->GetElement(element, prefix, u"Ethernet", false)};
    if (!ethernet) {
      return model::RefuseXml(xml, element, model::kRsnConnectionMissing, m_driver->GetDriverName(), u"Ethernet");
    }
    LoadAdapterElement(xml, ethernet.get(), prefix);
    return true;
  }
  if (interfaceType != kInterfaceFrameworkPort) return true;
  // The choice of element sets the port: encapsulation is tried first, then unsolicited
  // encapsulation, then serial. If a file held several, the first in this order would win.
  // m_comParams.nPort and m_port are set together, and saving picks the element by the former.
  if (ElementHandle encapsulation{xml, xml->GetElement(element, prefix, u"EthernetEncapsulation", false)}) {
    m_comParams.nPort = kPortEncapsulation;
    m_port = kPortEncapsulation;
    LoadAdapterElement(xml, encapsulation.get(), prefix);
    // Without this flag the adapter is the whole content and the remaining encapsulation members
    // keep their values. SaveConnectionElements tests the same flag, so both directions handle the
    // same elements.
    if ((m_driver->GetFlags() & kDriverFlagEncapsulationIdleConnect) == 0) return true;
    m_encapsulationIP = kDefaultEncapsulationIP;
    xml->ReadElement(encapsulation.get(), prefix, u"IP", true, m_encapsulationIP);
    m_encapsulationPort = kDefaultEncapsulationPort;
    xml->ReadElement(encapsulation.get(), prefix, u"Port", true, m_encapsulationPort);
    int protocol = ETHERNET_PROTOCOL_TCPIP;
    CString text;
    // A missing Protocol gives TCP/IP. A text the converter does not know skips the assignment, so
    // the member keeps its earlier value and the load continues.
    if (xml->ReadElement(encapsulation.get(), prefix, u"Protocol", true, text) == nullptr ||
        nx::model::host::TextToEncapsulationProtocol(text, protocol)) {
      m_encapsulationProtocol = static_cast<ETHERNET_PROTOCOL>(protocol);
    }
    m_encapsulationConnectTimeout = 3;
    xml->ReadElement(encapsulation.get(), prefix, u"ConnectionTimeoutSeconds", true, m_encapsulationConnectTimeout);
    return true;
  }
  if (ElementHandle unsolicited{xml, xml->GetElement(element, prefix, u"UnsolicitedEthernetEncapsulation", false)}) {
    m_comParams.nPort = kPortUnsolicitedEncapsulation;
    m_port = kPortUnsolicitedEncapsulation;
    LoadAdapterElement(xml, unsolicited.get(), prefix);
    m_unsolicitedPort = kDefaultEncapsulationPort;
    xml->ReadElement(unsolicited.get(), prefix, u"Port", true, m_unsolicitedPort);
    int protocol = ETHERNET_PROTOCOL_TCPIP;
    CString text;
    if (xml->ReadElement(unsolicited.get(), prefix, u"Protocol", true, text) == nullptr ||
        nx::model::host::TextToEncapsulationProtocol(text, protocol)) {
      m_unsolicitedProtocol = static_cast<ETHERNET_PROTOCOL>(protocol);
    }
    return true;
  }
  // Serial is the last possibility, so its absence refuses the channel, naming the driver and the
  // element expected.
  ElementHandle serial{xml, xml->GetElement(element, prefix, u"Serial", false)};
  if (!serial)
    return model::RefuseXml(xml, element, model::kRsnConnectionMissing, m_driver->GetDriverName(), u"Serial");
  return LoadSerialElement(xml, serial.get(), prefix);
}

bool CChannel::LoadSerialElement(CXmlFile* xml, void* serial, const WCHAR* prefix) {
  // Works on a copy, so a refused element leaves m_comParams as it was. Starting from the present
  // values also keeps the fields this element does not cover, such as dwUseModem.
  _tagCOMPARAMS params = m_comParams;
  int port = 0, flowControl = 0;
  unsigned baud = 0;
  unsigned char dataBits = 0, stopBits = 0;
  // Reads a required element of whatever type `value` has; a missing one is refused by name, so a
  // Serial element without Baud gives a reason that names "Baud".
  const auto present = [&](const WCHAR* name, auto& value) {
    return xml->ReadElement(serial, prefix, name, true, value) != nullptr ||
           model::RefuseXml(xml, serial, model::kRsnElementMissing, name);
  };
  // Parity is converted straight into the copy's cParity instead of passing through an int, so it
  // repeats the steps of ReadRequiredEnum here.
  const auto readParity = [&] {
    CString parity;
    ElementHandle element{xml, xml->ReadElement(serial, prefix, u"Parity", false, parity)};
    if (!element) return model::RefuseXml(xml, serial, model::kRsnElementMissing, u"Parity");
    return nx::model::host::TextToParity(parity, params.cParity) ||
           model::RefuseXml(xml, element.get(), model::kRsnNotAValue, static_cast<const WCHAR*>(parity));
  };
  // The chain stops at the first failure, so the reason left belongs to the first bad or missing
  // element in this order.
  if (!model::ReadRequiredEnum(xml, serial, prefix, u"Port", nx::model::host::TextToSerialPort, port) ||
      !present(u"Baud", baud) || !present(u"DataBits", dataBits) || !readParity() || !present(u"StopBits", stopBits) ||
      !model::ReadRequiredEnum(xml, serial, prefix, u"FlowControl", nx::model::host::TextToFlowControl, flowControl)) {
    return false;
  }
  params.nPort = port;
  params.dwBaudRate = baud;
  params.nDataBits = static_cast<std::int8_t>(dataBits);
  params.nStopBits = static_cast<std::int8_t>(stopBits);
  params.dwFlowControl = static_cast<DWORD>(flowControl);
  // The three times are read only for manual RTS control. Each starts at 10 and its read may find
  // nothing, so a file that gives just ManualRTSRaiseMS as 25 yields 25, 10 and 10. With other
  // flow control they are left alone.
  if (params.dwFlowControl == kFlowRtsManual) {
    m_rtsRaise = m_rtsDrop = m_rtsWait = kDefaultRtsTiming;
    xml->ReadElement(serial, prefix, u"ManualRTSRaiseMS", true, m_rtsRaise);
    xml->ReadElement(serial, prefix, u"ManualRTSDropMS", true, m_rtsDrop);
    xml->ReadElement(serial, prefix, u"ManualRTSDelayMS", true, m_rtsWait);
  }
  // Not required, unlike the elements above: when absent, errors are reported.
  bool reportErrors = true;
  xml->ReadElement(serial, prefix, u"ReportCommErrors", true, reportErrors);
  params.dwReportErrors = reportErrors ? 1 : 0;
  // The copy is taken over only here, after the last possible refusal, and m_port follows its
  // port.
  m_comParams = params;
  m_port = params.nPort;
  return true;
}

void CChannel::LoadAdapterElement(CXmlFile* xml, void* container, const WCHAR* prefix) {
  // A container without NetworkAdapter means the default adapter, which ApplyAdapterName accepts
  // without an event even if it is not listed.
  CString name = model::RecordText(model::kTextDefaultAdapter);
  xml->ReadElement(container, prefix, u"NetworkAdapter", true, name);
  ApplyAdapterName(name);
}

bool CChannel::LoadCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // Empty unless this load makes the properties. Declared at function level so that, once filled,
  // it still covers the m_customProp->Load call at the end.
  std::optional<nx::sync::KnownLockInversion> fresh;
  if ((m_driver->GetFlags() & kDriverFlagChannelProperties) != 0) {
    CCustomProp* made = m_driver->CreateCustomProp(this, nullptr);
    if (made == nullptr) return model::RefuseXml(xml, element, model::kRsnSettingsRefused, m_driver->GetDriverName());
    // The new properties are put in place before the old ones are deleted, so m_customProp does
    // not point to a deleted object in between.
    CCustomProp* previous = m_customProp;
    SetCustomProp(made);
    delete previous;
    // No other thread reaches properties made by this load yet: their lock, taken under the
    // record's, cannot wait on anyone.
    fresh.emplace();
  }
  // A channel without custom properties has nothing to read. One that has them needs a driver able
  // to store them as XML, and is refused otherwise even if the file holds no
  // CustomChannelProperties element.
  if (m_customProp == nullptr) return true;
  if ((m_driver->GetFlags() & kDriverFlagDevicePropertiesXml) == 0) {
    return model::RefuseXml(xml, element, model::kRsnSettingsNotInXml, m_driver->GetDriverName());
  }
  // An absent container is accepted and leaves the properties as they are. The driver's short name
  // is passed as prefix because its elements are written under that one, not under the project's.
  ElementHandle container{xml, xml->GetElement(element, prefix, u"CustomChannelProperties", false)};
  return !container || m_customProp->Load(xml, container.get(), m_driver->GetShortName()) ||
         model::RefuseXml(xml, container.get(), model::kRsnSettingsRefused, m_driver->GetDriverName());
}

// ---- save ----

int CChannel::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // Both the properties' lock and the record lock are released by the time this returns, which is
  // what allows the devices to be saved next.
  if (!SaveSettingsElements(xml, element, prefix)) return 0;
  // The devices take their own properties' locks, which come before any record lock: the
  // channel's locks are let go first.
  return m_devices->GetCount() == 0 || m_devices->Save(xml, element, prefix, u"DeviceList", u"Device");
}

bool CChannel::SaveSettingsElements(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // Held over both calls below. It is taken before SaveOwnElements takes the record lock, since
  // the properties' lock comes first in the lock order.
  model::CustomPropLock propLock(m_customProp);
  if (!SaveOwnElements(xml, element, prefix)) return false;
  // The driver's properties may take the locks of parts of their own, which come before any
  // record lock: the channel's record lock is let go around them.
  return SaveCustomElement(xml, element, prefix);
}

bool CChannel::SaveOwnElements(CXmlFile* xml, void* element, const WCHAR* prefix) {
  model::RecordLock lock(*this);
  // The null test on m_driver has to stay ahead of SaveConnectionElements, which uses the driver
  // at once. A channel without a driver fails to save.
  if (!CTableObj::Save(xml, element, prefix) || m_driver == nullptr ||
      xml->WriteElement(element, prefix, u"Driver", true, m_driverName) == nullptr ||
      !SaveConnectionElements(xml, element, prefix)) {
    return 0;
  }
  {
    // The inner block releases this container's handle before the next element is written; each
    // container here is handled so.
    ElementHandle writes{xml, xml->WriteElement(element, prefix, u"WriteOptimizations", false, CString())};
    if (!writes ||
        xml->WriteElement(writes.get(), prefix, u"Method", true,
                          EnumText(nx::model::host::WriteOptimizationMethodToText, m_writeOptimization)) == nullptr ||
        xml->WriteElement(writes.get(), prefix, u"WritesToRead", true, m_maxConsecutiveWrites) == nullptr) {
      return 0;
    }
  }
  {
    ElementHandle diagnostics{xml, xml->WriteElement(element, prefix, u"Diagnostics", false, CString())};
    if (!diagnostics ||
        xml->WriteElement(diagnostics.get(), prefix, u"Enabled", true, m_diagnosticsEnabled.load()) == nullptr) {
      return 0;
    }
  }
  return true;
}

bool CChannel::SaveConnectionElements(CXmlFile* xml, void* element, const WCHAR* prefix) {
  const DWORD interfaceType = m_driver->GetDriverInfo().dwInterfaceType;
  if (interfaceType == kInterfaceEthernet) {
    ElementHandle ethernet{xml, xml->WriteElement(element, prefix, u"Ethernet", false, CString())};
    return ethernet && xml->WriteElement(ethernet.get(), prefix, u"NetworkAdapter", true, m_adapterName) != nullptr;
  }
  if (interfaceType != kInterfaceFrameworkPort) return true;
  // The XML form has no place for a modem, so the save fails with an event rather than writing a
  // channel that would load back without it.
  if (m_comParams.dwUseModem != 0) {
    LogEventById(model::kEvtModemChannelNotInXml, GetName());
    return false;
  }
  if (m_comParams.nPort == kPortEncapsulation) {
    ElementHandle container{xml, xml->WriteElement(element, prefix, u"EthernetEncapsulation", false, CString())};
    if (!container || xml->WriteElement(container.get(), prefix, u"NetworkAdapter", true, m_adapterName) == nullptr) {
      return false;
    }
    if ((m_driver->GetFlags() & kDriverFlagEncapsulationIdleConnect) == 0) return true;
    return xml->WriteElement(container.get(), prefix, u"IP", true, m_encapsulationIP) != nullptr &&
           xml->WriteElement(container.get(), prefix, u"Port", true, m_encapsulationPort) != nullptr &&
           xml->WriteElement(container.get(), prefix, u"Protocol", true,
                             EnumText(nx::model::host::EncapsulationProtocolToText, m_encapsulationProtocol)) !=
               nullptr &&
           xml->WriteElement(container.get(), prefix, u"ConnectionTimeoutSeconds", true,
                             m_encapsulationConnectTimeout) != nullptr;
  }
  if (m_comParams.nPort == kPortUnsolicitedEncapsulation) {
    ElementHandle container{xml,
                            xml->WriteElement(element, prefix, u"UnsolicitedEthernetEncapsulation", false, CString())};
    return container && xml->WriteElement(container.get(), prefix, u"NetworkAdapter", true, m_adapterName) != nullptr &&
           xml->WriteElement(container.get(), prefix, u"Port", true, m_unsolicitedPort) != nullptr &&
           xml->WriteElement(container.get(), prefix, u"Protocol", true,
                             EnumText(nx::model::host::EncapsulationProtocolToText, m_unsolicitedProtocol)) != nullptr;
  }
  ElementHandle serial{xml, xml->WriteElement(element, prefix, u"Serial", false, CString())};
  CString parity;
  nx::model::host::ParityToText(m_comParams.cParity, parity);
  // The load requires all six of these elements, so a single failed write fails the save.
  if (!serial ||
      xml->WriteElement(serial.get(), prefix, u"Port", true,
                        EnumText(nx::model::host::SerialPortToText, m_comParams.nPort)) == nullptr ||
      xml->WriteElement(serial.get(), prefix, u"Baud", true, m_comParams.dwBaudRate) == nullptr ||
      xml->WriteElement(serial.get(), prefix, u"DataBits", true, static_cast<unsigned char>(m_comParams.nDataBits)) ==
          nullptr ||
      xml->WriteElement(serial.get(), prefix, u"Parity", true, parity) == nullptr ||
      xml->WriteElement(serial.get(), prefix, u"StopBits", true, static_cast<unsigned char>(m_comParams.nStopBits)) ==
          nullptr ||
      xml->WriteElement(serial.get(), prefix, u"FlowControl", true,
                        EnumText(nx::model::host::FlowControlToText, static_cast<int>(m_comParams.dwFlowControl))) ==
          nullptr) {
    return false;
  }
  // Written under the same condition as they are read. The delay element holds m_rtsWait.
  if (m_comParams.dwFlowControl == kFlowRtsManual &&
      (xml->WriteElement(serial.get(), prefix, u"ManualRTSRaiseMS", true, m_rtsRaise) == nullptr ||
       xml->WriteElement(serial.get(), prefix, u"ManualRTSDropMS", true, m_rtsDrop) == nullptr ||
       xml->WriteElement(serial.get(), prefix, u"ManualRTSDelayMS", true, m_rtsWait) == nullptr)) {
    return false;
  }
  return xml->WriteElement(serial.get(), prefix, u"ReportCommErrors", true, m_comParams.dwReportErrors != 0) != nullptr;
}

// Runs without the record lock but under the properties' lock held by SaveSettingsElements.
bool CChannel::SaveCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (m_customProp == nullptr) return true;
  // The same flag is required when loading, so properties that could not be read back are not
  // written: the event names the driver and the save fails.
  if ((m_driver->GetFlags() & kDriverFlagDevicePropertiesXml) == 0) {
    LogEventById(model::kEvtCustomPropsNotInXml, static_cast<const WCHAR*>(m_driverName));
    return false;
  }
  ElementHandle container{xml, xml->WriteElement(element, prefix, u"CustomChannelProperties", false, CString())};
  // The namespace is declared on the container before the driver writes its elements into it,
  // because they carry the short name as prefix and need it bound to a URI.
  return container && model::DeclareDriverNamespace(xml, container.get(), *m_driver) &&
         m_customProp->Save(xml, container.get(), m_driver->GetShortName());
}
