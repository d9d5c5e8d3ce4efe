#include "drivers/twincat_optilogic/optidrv/rack/module.h"

#include "common/contract/tag.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/twincat_optilogic/optidrv/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr std::u16string_view kUnknownModel = u"????";

}  // namespace

std::u16string OptiModule::ModelName() const {
  const auto names = ModelNames();
  if (m_identity.subtype >= 1 && m_identity.subtype <= names.size()) {
    return std::u16string(names[m_identity.subtype - 1]);
  }
  return std::u16string(kUnknownModel);
}

std::u16string OptiModule::GroupName() const {
  if (IsPanel()) return u"PANEL_" + ModelName();
  if (m_identity.address == opti::kBaseAddress) return u"BASE_" + ModelName();
  return SlotGroup() + u"_" + ModelName();
}

std::u16string OptiModule::SlotGroup() const {
  std::u16string group = u"SLOT";
  group += static_cast<char16_t>(u'0' + m_identity.address % 10);
  return group;
}

bool OptiModule::Validate(CScanTag& record, bool write) const {
  OptiTagFields& fields = OptiFieldsOf(record);
  const Support support = Supports(fields, record.dataType);
  if (support == Support::Yes) return true;
  if (!fields.logged) {
    fields.logged = true;
    const auto [address, device] = MessageNamesOf(record);
    const std::u16string model = ModelName();
    const bool range = support == Support::OutOfRange;
    if (IsPanel()) {
      const UINT id = range ? (write ? strings::kWritePanelOutOfRange : strings::kPanelOutOfRange)
                            : (write ? strings::kWritePanelAddressType : strings::kPanelAddressType);
      FwLogMessage(id, static_cast<const WCHAR*>(address), model.c_str(), static_cast<const WCHAR*>(device));
    } else {
      const UINT id = range ? (write ? strings::kWriteModuleOutOfRange : strings::kModuleOutOfRange)
                            : (write ? strings::kWriteModuleAddressType : strings::kModuleAddressType);
      FwLogMessage(id, static_cast<const WCHAR*>(address), model.c_str(), SlotShown(),
                   static_cast<const WCHAR*>(device));
    }
  }
  return false;
}

bool OptiModule::ReportError() {
  if (m_readError < 0) return false;
  if (!m_readErrorLogged) {
    m_readErrorLogged = true;
    const std::u16string model = ModelName();
    if (IsPanel()) {
      FwLogMessage(strings::kPanelError, model.c_str(), m_readError);
    } else if (HasPorts()) {
      FwLogMessage(strings::kPortError, m_readErrorPort, model.c_str(), SlotShown(), m_readError);
    } else {
      FwLogMessage(strings::kModuleError, model.c_str(), SlotShown(), m_readError);
    }
  }
  return true;
}

void OptiModule::ClearErrors() {
  m_readError = -1;
  m_readErrorLogged = false;
  m_writeError = -1;
}

void OptiModule::LogWriteRefused() const {
  const std::u16string model = ModelName();
  if (IsPanel()) {
    FwLogMessage(strings::kPanelWriteFailed, model.c_str(), m_writeError);
  } else if (HasPorts()) {
    FwLogMessage(strings::kPortWriteFailed, m_writeErrorPort, model.c_str(), SlotShown(), m_writeError);
  } else {
    FwLogMessage(strings::kModuleWriteFailed, model.c_str(), SlotShown(), m_writeError);
  }
}

SectionResult OptiModule::TakeSection(const opti::ReplySection& section, CScanTag* write) {
  if (section.moduleType != m_identity.type) return SectionResult::FrameError;
  const bool nak = section.status == opti::kNak;
  int port = 0;
  int value = 0;
  if (nak) {
    if (section.data.size() >= 2) {
      port = section.data[0];
      value = section.data[1];
    } else if (!section.data.empty()) {
      value = section.data[0];
    }
  }
  if (write == nullptr) {
    if (nak) {
      m_readError = value;
      m_readErrorPort = port;
      return SectionResult::Taken;
    }
    m_readError = -1;
    return TakeRead(section.command, section.data) ? SectionResult::Taken : SectionResult::FrameError;
  }
  if (!IsOutput()) return SectionResult::NotAnOutput;
  if (nak) {
    m_writeError = value;
    m_writeErrorPort = port;
    m_readErrorLogged = false;
    LogWriteRefused();
    return SectionResult::WriteRefused;
  }
  m_writeError = -1;
  EchoWrite(*write, section.data);
  return SectionResult::Taken;
}

TagMessageNames MessageNamesOf(const CScanTag& record) {
  TagMessageNames names;
  record.GetDeviceName(names.device);
  if (record.tag != nullptr) names.address = record.tag->GetAddress();
  return names;
}

void LogAddressMessage(UINT id, const CScanTag& record) {
  const auto [address, device] = MessageNamesOf(record);
  FwLogMessage(id, static_cast<const WCHAR*>(address), static_cast<const WCHAR*>(device));
}

void SetNumber(CScanTag& record, double value) { kit::SetNumberValue(record.dataType, value, record.value); }

double WrittenNumber(const CScanTag& record) { return record.writeValue.GetDouble(); }

std::uint32_t WrittenWhole(const CScanTag& record) {
  return static_cast<std::uint32_t>(kit::TruncatedToInt64(record.writeValue.GetDouble()));
}

bool WrittenBit(const CScanTag& record) { return (WrittenWhole(record) & 1) != 0; }

std::string WrittenAnsi(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return text::Utf16ToAnsi(
      std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
}

}  // namespace nx::optilogic
