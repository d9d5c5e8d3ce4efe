// CChannel: what every load does after reading the settings: the adapter name checked
// against the computer's adapters, and every settings tag given its setting's value.
#include <optional>

#include "common/contract/channel.h"
#include "server/model/driver_host/enumeration_text.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/channel_persistence_elements.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/records/record_services.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"

namespace model = nx::model;

// Sets the adapter name and address together, so that they describe the same adapter. A listed
// name is kept with its own address; an unlisted one falls back to the default adapter, and the
// load goes on.
void CChannel::ApplyAdapterName(CString name) {
  std::optional<DWORD> address = model::FindListedNetworkAdapter(name);
  if (!address) {
    const CString defaultName = model::RecordText(model::kTextDefaultAdapter);
    // The default adapter's own name need not be listed: it gets the default address without an
    // event. For another unlisted name the event comes before the assignment, while `name` still
    // holds the text from the project.
    if (name.CompareNoCase(defaultName) != 0) {
      LogEventById(model::kEvtAdapterNotFound, static_cast<const WCHAR*>(name), GetName());
      name = defaultName;
    }
    address = kDefaultAdapterAddress;
  }
  m_adapterName = name;
  m_adapterAddress = *address;
}

// Copies the members as they stand, so it has to run after the load has set them all.
// ApplyAdapterName may have replaced the adapter name by then, and the tag shows the replacement.
// Port, parity and flow control go out as texts, baud rate and bit counts as numbers.
void CChannel::PublishSettingsTags() {
  UpdateSettingTag(model::kTagDiagnostics, model::BoolValue(m_diagnosticsEnabled));
  UpdateSettingTag(model::kTagComPort, model::EnumText(nx::model::host::SerialPortToText, m_comParams.nPort));
  UpdateSettingTag(model::kTagBaudRate, static_cast<LONG>(m_comParams.dwBaudRate));
  UpdateSettingTag(model::kTagDataBits, m_comParams.nDataBits);
  CString parity;
  nx::model::host::ParityToText(m_comParams.cParity, parity);
  UpdateSettingTag(model::kTagParity, parity);
  UpdateSettingTag(model::kTagStopBits, m_comParams.nStopBits);
  UpdateSettingTag(model::kTagFlowControl,
                   model::EnumText(nx::model::host::FlowControlToText, static_cast<int>(m_comParams.dwFlowControl)));
  // The stored DWORD counts as on for every nonzero value, not just 1.
  UpdateSettingTag(model::kTagReportCommErrors, model::BoolValue(m_comParams.dwReportErrors != 0));
  UpdateSettingTag(model::kTagRtsRaise, static_cast<LONG>(m_rtsRaise));
  UpdateSettingTag(model::kTagRtsDrop, static_cast<LONG>(m_rtsDrop));
  UpdateSettingTag(model::kTagRtsWait, static_cast<LONG>(m_rtsWait));
  UpdateSettingTag(model::kTagMaxConsecutiveWrites, m_maxConsecutiveWrites);
  UpdateSettingTag(model::kTagEncapsulationIP, m_encapsulationIP);
  UpdateSettingTag(model::kTagEncapsulationPort, m_encapsulationPort);
  UpdateSettingTag(model::kTagEncapsulationProtocol, model::ProtocolValue(m_encapsulationProtocol));
  UpdateSettingTag(model::kTagEncapsulationConnectTimeout, m_encapsulationConnectTimeout);
  UpdateSettingTag(model::kTagUnsolicitedPort, m_unsolicitedPort);
  UpdateSettingTag(model::kTagUnsolicitedProtocol, model::ProtocolValue(m_unsolicitedProtocol));
  UpdateSettingTag(model::kTagNetworkAdapter, m_adapterName);
}
