#include "drivers/siemens/drv_s7_tcp/s7_messages_log.h"

#include "common/contract/tag.h"
#include "drivers/siemens/drv_s7_tcp/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"

namespace nx::s7tcp {
namespace {

std::u16string Text(UINT id) {
  static const int kHere = 0;
  return nx::resources::LoadStringOfModuleAt(&kHere, id).value_or(u"");
}

CString PrefixOf(CScanTag& record, FailedStep step) {
  CString device;
  record.GetDeviceName(device);
  CString prefix;
  if (step == FailedStep::Connect) {
    prefix.Format(Text(strings::kUnableToConnect).c_str(), static_cast<const WCHAR*>(device));
  } else if (step == FailedStep::Association) {
    prefix.Format(Text(strings::kUnableToAssociate).c_str(), static_cast<const WCHAR*>(device));
  } else if (record.flags.writeRequest) {
    prefix.Format(Text(strings::kUnableToWrite).c_str(), record.tag->GetAddress(), static_cast<const WCHAR*>(device));
  } else {
    prefix.Format(Text(strings::kUnableToRead).c_str(), record.dataSize, record.tag->GetAddress(),
                  static_cast<const WCHAR*>(device));
  }
  return prefix;
}

}  // namespace

void LogJobFailure(CScanTag& record, const EntryOutcome& outcome, FailedStep step, bool netLink) {
  const CString prefix = PrefixOf(record, step);
  const WCHAR* text = prefix;
  const int code = outcome.code;
  switch (outcome.failure) {
    case JobFailure::Transport:
      FwLogMessage(strings::kTransportError, text, code, u"");
      break;
    case JobFailure::NoResponse:
      if (step == FailedStep::Job) FwLogMessage(strings::kNotResponding, text, u"");
      break;
    case JobFailure::Frame:
      FwLogMessage(strings::kFrameErrors, text, u"");
      break;
    case JobFailure::Protocol:
      if (netLink && !record.flags.writeRequest) {
        FwLogMessage(strings::kNetLinkError, text, code, u"");
      } else {
        FwLogMessage(strings::kProtocolError, text, static_cast<int>(outcome.errorClass), code, u"");
      }
      break;
    case JobFailure::DataAccess:
      FwLogMessage(strings::kDataAccessError, text, code, u"");
      break;
    case JobFailure::None:
      break;
  }
}

}  // namespace nx::s7tcp
