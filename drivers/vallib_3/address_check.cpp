// fn_IsAddressValid and fn_GetLastAddressError: the driver's address check, with its code
// turned into a message of the module's string table.
#include <algorithm>
#include <array>

#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/entry_guard.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/ui/message_box.h"

namespace {

constexpr std::size_t kLastErrorUnits = 1024;
constexpr UINT kModelHelpCommand = 1;
constexpr DWORD kModelHelpContextBase = 1000;

// The message of the last check; empty after a valid address.
std::array<WCHAR, kLastErrorUnits> g_lastAddressError{};
// The driver's reason for the refusal of the check running on this thread, ended by a zero. A
// plain buffer: a per-thread object with a destructor would outlive the module that unloads.
thread_local std::array<WCHAR, kLastErrorUnits> t_refusalReason{};

// Copies the text into the buffer, cut to its size, with its ending zero.
void CopyCut(const CString& text, std::array<WCHAR, kLastErrorUnits>& into) {
  const std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), kLastErrorUnits - 1);
  std::copy_n(static_cast<const WCHAR*>(text), units, into.begin());
  into[units] = 0;
}

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

const WCHAR* ModelOf(CDevice* device) { return device != nullptr ? device->GetModel() : u""; }

CString MessageFor(int code, const CString& address, int dataType, CDevice* device) {
  CString message;
  switch (code) {
    case kAddressBadDataType:
      message.Format(Text(nx::framework_strings::kAddressBadDataType), DataTypeName(static_cast<DATATYPE>(dataType)),
                     address);
      break;
    case kAddressReadOnly:
      message.Format(Text(nx::framework_strings::kAddressReadOnly), address);
      break;
    case kAddressModelNotServed:
      message.Format(Text(nx::framework_strings::kModelNotSupported), ModelOf(device));
      break;
    case kAddressOutOfRange:
      message.Format(Text(nx::framework_strings::kAddressOutOfRange), address);
      break;
    case kAddressNotSupportedByModel:
      message.Format(Text(nx::framework_strings::kAddressNotSupportedByModel), address, ModelOf(device));
      break;
    case kAddressBadArraySize:
      message.Format(Text(nx::framework_strings::kArraySizeOutOfRange), address);
      break;
    case kAddressNoArrays:
      message.Format(Text(nx::framework_strings::kNoArrays), address);
      break;
    case kAddressMissing:
      message = Text(nx::framework_strings::kAddressMissing);
      break;
    default:
      message.Format(Text(nx::framework_strings::kAddressSyntaxError), address);
      break;
  }
  return message;
}

int CheckAddress(CDevice* device, CString& address, int& dataType, int& access, bool retryDefault) {
  t_refusalReason[0] = 0;
  if (address.IsEmpty()) return kAddressMissing;
  dataType = ScalarType(dataType);
  int code = drv_IsAddressValid(device, address, dataType, access);
  if (code == kAddressBadDataType && retryDefault) {
    dataType = DATATYPE_DEFAULT;
    code = drv_IsAddressValid(device, address, dataType, access);
  }
  return code;
}

// Shows the message with an offer of the model's help; Yes opens it.
void OfferHelp(CDriverModule& module, CString& message, CDevice* device) {
  message += Text(nx::framework_strings::kOfferAddressHelp);
  if (module.MessageBox(message, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const int modelIndex = DescribedModelIndex(ModelOf(device));
  module.ShowHelp(kModelHelpCommand, static_cast<DWORD>(modelIndex) + kModelHelpContextBase);
}

void KeepLastError(const CString& message) { CopyCut(message, g_lastAddressError); }

}  // namespace

NX_DRIVER_EXPORT int fn_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access, bool showHelp,
                                       bool retryDefault) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr) return kAddressSyntaxError;
  return Guarded(kAddressSyntaxError, [&] {
    address.Trim();
    const int code = CheckAddress(device, address, dataType, access, retryDefault);
    if (code == kAddressValid) {
      KeepLastError(CString());
      return code;
    }
    CString message = MessageFor(code, address, dataType, device);
    if (t_refusalReason[0] != 0) {
      message += u" ";
      message += t_refusalReason.data();
    }
    if (showHelp) OfferHelp(*module, message, device);
    KeepLastError(message);
    return code;
  });
}

void FwExplainAddressRefusal(const CString& reason) { CopyCut(reason, t_refusalReason); }

NX_DRIVER_EXPORT const WCHAR* fn_GetLastAddressError() { return g_lastAddressError.data(); }
