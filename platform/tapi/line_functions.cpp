// The line functions over the provider's state and its line devices.
#include <cstring>
#include <string>
#include <string_view>

#include "platform/tapi/handles.h"
#include "platform/tapi/provider.h"
#include "platform/tapi/tapi.h"

using nx::tapi::Provider;

namespace {

// Must stay in lower case: IsDataModemClass folds only the application's text.
constexpr std::u16string_view kDataModemClass = u"comm/datamodem";
// Characters a modem dials; the rest of the formatting characters are left out.
constexpr std::u16string_view kDialCharacters = u"0123456789*#ABCDabcd,WwPpTt!@$";
// These are dropped from an address without an error, while a character in neither set makes the
// whole address invalid.
constexpr std::u16string_view kFormatCharacters = u" -()./+";

// Compares without regard to ASCII case, so "COMM/DataModem" matches. The lengths are compared
// first, which keeps the index inside both strings.
bool IsDataModemClass(LPCWSTR deviceClass) {
  if (deviceClass == nullptr) return false;
  const std::u16string_view text(deviceClass);
  if (text.size() != kDataModemClass.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
    if (c != kDataModemClass[i]) return false;
  }
  return true;
}

// Has to hold before a field of the caller's structure is written, since dwTotalSize is the
// caller's word on how much memory is there. Null gives false too, so the functions test for it
// beforehand to report it with its own error.
template <typename T>
bool HoldsFixedPart(const T* structure) {
  return structure != nullptr && structure->dwTotalSize >= sizeof(T);
}

// Appends the data behind the fixed part when it fits (else only the needed size is told)
// and sets the size/offset pair that locates it.
template <typename T>
void PutVariablePart(T* structure, DWORD T::*sizeField, DWORD T::*offsetField, const void* data, DWORD size) {
  // For a fixed part of 24 bytes and 16 bytes of data, 40 are needed. A caller that declared 30
  // gets 40 in dwNeededSize, 24 in dwUsedSize and a zero size/offset pair. The line function still
  // returns 0, so the application has to compare the sizes itself and call again with a larger
  // block.
  const DWORD needed = static_cast<DWORD>(sizeof(T)) + size;
  structure->dwNeededSize = needed;
  if (structure->dwTotalSize < needed) {
    structure->dwUsedSize = sizeof(T);
    structure->*sizeField = 0;
    structure->*offsetField = 0;
    return;
  }
  std::memcpy(reinterpret_cast<BYTE*>(structure) + sizeof(T), data, size);
  structure->dwUsedSize = needed;
  structure->*sizeField = size;
  structure->*offsetField = sizeof(T);
}

// The format field is written without a size check, so the caller must have passed HoldsFixedPart.
void PutBinary(VARSTRING* out, const void* data, DWORD size) {
  out->dwStringFormat = STRINGFORMAT_BINARY;
  PutVariablePart(out, &VARSTRING::dwStringSize, &VARSTRING::dwStringOffset, data, size);
}

// The dialable form of an address, or nothing when it holds a character no modem dials.
std::optional<std::string> DialableOf(std::u16string_view address) {
  std::string dialable;
  for (const char16_t c : address) {
    if (kDialCharacters.find(c) != std::u16string_view::npos) {
      // The cast loses nothing, because the dialable characters are all ASCII.
      dialable += static_cast<char>(c);
    } else if (kFormatCharacters.find(c) == std::u16string_view::npos) {
      return std::nullopt;
    }
  }
  // An address made of formatting characters alone, such as "( )", is refused like one with a bad
  // character.
  if (dialable.empty()) return std::nullopt;
  return dialable;
}

// Valid IDs run from 0 to one below the line count, so with no lines each ID is bad.
LONG CheckDevice(DWORD deviceID) { return deviceID < Provider::Get().LineCount() ? 0 : LINEERR_BADDEVICEID; }

// The application handle is judged first: when both arguments are wrong, its error is the one
// returned.
LONG CheckAppAndDevice(HLINEAPP app, DWORD deviceID) {
  if (Provider::Get().App(app) == nullptr) return LINEERR_INVALAPPHANDLE;
  return CheckDevice(deviceID);
}

}  // namespace

LONG lineInitialize(HLINEAPP* app, HINSTANCE, LINECALLBACK callback, LPCWSTR, DWORD* numDevices) {
  if (app == nullptr || callback == nullptr || numDevices == nullptr) return LINEERR_INVALPOINTER;
  auto queue = std::make_shared<nx::tapi::AppQueue>(callback);
  // The queue is registered only after it has started, so a failed start leaves no application
  // handle behind.
  if (!queue->Start()) return LINEERR_RESOURCEUNAVAIL;
  Provider::Get().EnsureLines();
  *app = Provider::Get().AddApp(queue);
  *numDevices = Provider::Get().LineCount();
  return 0;
}

LONG lineShutdown(HLINEAPP app) {
  const auto queue = Provider::Get().App(app);
  if (queue == nullptr) return LINEERR_INVALAPPHANDLE;
  // The lines close before the queue does, because their workers may post messages until Close has
  // joined them.
  for (const auto& line : Provider::Get().RemoveApp(app)) line->Close();
  queue->Close();
  return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD deviceID, DWORD lowVersion, DWORD highVersion, DWORD* apiVersion,
                             LINEEXTENSIONID* extensionID) {
  if (const LONG error = CheckAppAndDevice(app, deviceID)) return error;
  if (apiVersion == nullptr || extensionID == nullptr) return LINEERR_INVALPOINTER;
  // The answer is the same version for any range, provided the range contains it: 1.3 to 2.0 is
  // accepted, 2.0 and up is not. The functions that take a version later compare it with the same
  // constant.
  if (lowVersion > kTapiVersion14 || highVersion < kTapiVersion14) return LINEERR_INCOMPATIBLEAPIVERSION;
  *apiVersion = kTapiVersion14;
  *extensionID = LINEEXTENSIONID{};
  return 0;
}

LONG lineGetDevCapsW(HLINEAPP app, DWORD deviceID, DWORD apiVersion, DWORD, LINEDEVCAPS* caps) {
  if (const LONG error = CheckAppAndDevice(app, deviceID)) return error;
  if (apiVersion != kTapiVersion14) return LINEERR_INCOMPATIBLEAPIVERSION;
  if (caps == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(caps)) return LINEERR_STRUCTURETOOSMALL;
  const std::optional<nx::tapi::ModemLine> line = Provider::Get().LineConfig(deviceID);
  if (!line) return LINEERR_BADDEVICEID;
  caps->dwPermanentLineID = line->permanentLineID;
  caps->dwStringFormat = STRINGFORMAT_UNICODE;
  caps->dwAddressModes = LINEADDRESSMODE_ADDRESSID;
  caps->dwNumAddresses = 1;
  caps->dwBearerModes = LINEBEARERMODE_VOICE;
  // A line without a data modem is listed with no media mode, and lineOpenW refuses it.
  caps->dwMediaModes = line->dataModem ? LINEMEDIAMODE_DATAMODEM : 0;
  caps->dwLineFeatures = LINEFEATURE_MAKECALL;
  // The terminating zero is part of the stored size: a name of 5 characters takes 12 bytes. The
  // fixed fields are filled in by now, so they are valid even when the name does not fit.
  const std::u16string name = line->name + u'\0';
  PutVariablePart(caps, &LINEDEVCAPS::dwLineNameSize, &LINEDEVCAPS::dwLineNameOffset, name.data(),
                  static_cast<DWORD>(name.size() * sizeof(char16_t)));
  return 0;
}

LONG lineOpenW(HLINEAPP app, DWORD deviceID, HLINE* line, DWORD apiVersion, DWORD, DWORD_PTR instance, DWORD privileges,
               DWORD mediaModes, const LINECALLPARAMS*) {
  if (const LONG error = CheckAppAndDevice(app, deviceID)) return error;
  if (apiVersion != kTapiVersion14) return LINEERR_INCOMPATIBLEAPIVERSION;
  if (line == nullptr) return LINEERR_INVALPOINTER;
  const std::optional<nx::tapi::ModemLine> config = Provider::Get().LineConfig(deviceID);
  if (!config) return LINEERR_BADDEVICEID;
  // Both values must match exactly; owner privilege combined with another privilege bit is
  // refused.
  if (privileges != LINECALLPRIVILEGE_OWNER || mediaModes != LINEMEDIAMODE_DATAMODEM || !config->dataModem) {
    return LINEERR_INVALPARAM;
  }
  // The number is drawn before the device exists because the device puts it into the messages it
  // posts.
  const HLINE handle = nx::tapi::NextHandle();
  auto device = std::make_shared<nx::tapi::LineDevice>(*config, handle, instance, Provider::Get().App(app));
  // The line is registered before its port is opened, so a refusal here leaves the port untouched.
  // If opening then fails, the registration is taken back and the caller's handle variable is not
  // written.
  if (const LONG error = Provider::Get().AddLine(handle, deviceID, device)) return error;
  if (const LONG error = device->Open(Provider::Get().DeviceConfig(deviceID))) {
    Provider::Get().RemoveLine(handle);
    return error;
  }
  *line = handle;
  return 0;
}

LONG lineClose(HLINE line) {
  // The handle leaves the provider first; Close then stops the worker and hangs up a call that is
  // still up.
  const auto device = Provider::Get().RemoveLine(line);
  if (device == nullptr) return LINEERR_INVALLINEHANDLE;
  device->Close();
  return 0;
}

LONG lineGetAddressStatusW(HLINE line, DWORD addressID, LINEADDRESSSTATUS* status) {
  const auto device = Provider::Get().Line(line);
  if (device == nullptr) return LINEERR_INVALLINEHANDLE;
  // Each line reports a single address in its capabilities, and that address is number 0.
  if (addressID != 0) return LINEERR_INVALPARAM;
  if (status == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(status)) return LINEERR_STRUCTURETOOSMALL;
  // Asked once, so that the call count and the feature flag below agree. A failed port also reads
  // as not free, and so does an ended call that has not been deallocated.
  const bool free = device->CanMakeCall();
  status->dwNeededSize = status->dwUsedSize = sizeof(LINEADDRESSSTATUS);
  status->dwNumInUse = 1;
  status->dwNumActiveCalls = free ? 0 : 1;
  status->dwAddressFeatures = free ? LINEADDRFEATURE_MAKECALL : 0;
  return 0;
}

LONG lineTranslateAddressW(HLINEAPP app, DWORD deviceID, DWORD apiVersion, LPCWSTR addressIn, DWORD, DWORD,
                           LINETRANSLATEOUTPUT* output) {
  if (const LONG error = CheckAppAndDevice(app, deviceID)) return error;
  if (apiVersion != kTapiVersion14) return LINEERR_INCOMPATIBLEAPIVERSION;
  if (addressIn == nullptr || output == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(output)) return LINEERR_STRUCTURETOOSMALL;
  const std::optional<std::string> dialable = DialableOf(addressIn);
  if (!dialable) return LINEERR_INVALADDRESS;
  // Includes the terminating zero: "(0) 12" becomes "012", which takes 8 bytes.
  const std::u16string wide = std::u16string(dialable->begin(), dialable->end()) + u'\0';
  PutVariablePart(output, &LINETRANSLATEOUTPUT::dwDialableStringSize, &LINETRANSLATEOUTPUT::dwDialableStringOffset,
                  wide.data(), static_cast<DWORD>(wide.size() * sizeof(char16_t)));
  return 0;
}

LONG lineMakeCallW(HLINE line, HCALL* call, LPCWSTR destAddress, DWORD, const LINECALLPARAMS* params) {
  const auto device = Provider::Get().Line(line);
  if (device == nullptr) return LINEERR_INVALLINEHANDLE;
  if (call == nullptr || destAddress == nullptr) return LINEERR_INVALPOINTER;
  // The parameters are optional. The size is tested first, because dwMediaMode may be read only
  // when the caller's block reaches that far.
  if (params != nullptr &&
      (params->dwTotalSize < sizeof(LINECALLPARAMS) || params->dwMediaMode != LINEMEDIAMODE_DATAMODEM)) {
    return LINEERR_INVALPARAM;
  }
  // The number is filtered here and later placed in the modem's dial command as it is, so no
  // carriage return can end that command early.
  const std::optional<std::string> dialable = DialableOf(destAddress);
  if (!dialable) return LINEERR_INVALADDRESS;
  // A request ID means only that the dial is queued; its outcome comes later through the
  // application's callback.
  return device->MakeCall(call, *dialable);
}

LONG lineAnswer(HCALL call, LPCSTR, DWORD) {
  const auto device = Provider::Get().LineOfCall(call);
  // The device checks the handle again under its own lock, since the call may be deallocated
  // between the lookup and this step. The drop, deallocate and status functions rely on the same
  // second check.
  return device != nullptr ? device->Answer(call) : LINEERR_INVALCALLHANDLE;
}

LONG lineDrop(HCALL call, LPCSTR, DWORD) {
  const auto device = Provider::Get().LineOfCall(call);
  return device != nullptr ? device->Drop(call) : LINEERR_INVALCALLHANDLE;
}

LONG lineDeallocateCall(HCALL call) {
  const auto device = Provider::Get().LineOfCall(call);
  return device != nullptr ? device->Deallocate(call) : LINEERR_INVALCALLHANDLE;
}

LONG lineGetCallStatus(HCALL call, LINECALLSTATUS* status) {
  const auto device = Provider::Get().LineOfCall(call);
  if (device == nullptr) return LINEERR_INVALCALLHANDLE;
  if (status == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(status)) return LINEERR_STRUCTURETOOSMALL;
  status->dwNeededSize = status->dwUsedSize = sizeof(LINECALLSTATUS);
  return device->GetCallStatus(call, *status);
}

LONG lineGetCallInfoW(HCALL call, LINECALLINFO* info) {
  const auto device = Provider::Get().LineOfCall(call);
  if (device == nullptr) return LINEERR_INVALCALLHANDLE;
  if (info == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(info)) return LINEERR_STRUCTURETOOSMALL;
  const std::optional<nx::tapi::Connection> connection = device->ConnectionOf(call);
  // Port settings that cannot be read also give no connection, and the application sees the same
  // error for both cases.
  if (!connection) return LINEERR_INVALCALLHANDLE;
  info->dwNeededSize = info->dwUsedSize = sizeof(LINECALLINFO);
  info->dwBearerMode = LINEBEARERMODE_VOICE;
  info->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
  info->dwRate = connection->result.rate;
  return 0;
}

LONG lineGetIDW(HLINE, DWORD, HCALL call, DWORD select, VARSTRING* deviceID, LPCWSTR deviceClass) {
  if (!IsDataModemClass(deviceClass)) return LINEERR_INVALDEVICECLASS;
  // Only selection by call is served, which is why the line and address arguments are ignored.
  if (select != LINECALLSELECT_CALL) return LINEERR_INVALPARAM;
  if (deviceID == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(deviceID)) return LINEERR_STRUCTURETOOSMALL;
  const auto device = Provider::Get().LineOfCall(call);
  if (device == nullptr) return LINEERR_INVALCALLHANDLE;
  nx::serial::SerialPort* const port = device->HandOutPort(call);
  // The port exists for the application only while the call is connected and in data mode.
  if (port == nullptr) return LINEERR_INVALCALLSTATE;
  // The data is the handle, then the port name in single-byte characters, then a zero. With an
  // 8-byte handle and "COM3" that makes 8 + 4 + 1 = 13 bytes.
  std::string data(sizeof(HANDLE), '\0');
  // The handle is the address of the device's own port object, and HasPort recognises it by
  // comparing addresses.
  const HANDLE handle = port;
  std::memcpy(data.data(), &handle, sizeof handle);
  data += device->PortName();
  data += '\0';
  PutBinary(deviceID, data.data(), static_cast<DWORD>(data.size()));
  return 0;
}

LONG lineGetDevConfigW(DWORD deviceID, VARSTRING* deviceConfig, LPCWSTR deviceClass) {
  if (const LONG error = CheckDevice(deviceID)) return error;
  if (!IsDataModemClass(deviceClass)) return LINEERR_INVALDEVICECLASS;
  if (deviceConfig == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(deviceConfig)) return LINEERR_STRUCTURETOOSMALL;
  // This is the configuration the provider keeps for the device, not a reading of the port, so no
  // open line is needed.
  const std::vector<BYTE> bytes = nx::tapi::EncodeDeviceConfig(Provider::Get().DeviceConfig(deviceID));
  PutBinary(deviceConfig, bytes.data(), static_cast<DWORD>(bytes.size()));
  return 0;
}

LONG lineSetDevConfigW(DWORD deviceID, LPCVOID deviceConfig, DWORD size, LPCWSTR deviceClass) {
  if (const LONG error = CheckDevice(deviceID)) return error;
  if (!IsDataModemClass(deviceClass)) return LINEERR_INVALDEVICECLASS;
  // The decoder refuses null and any size other than 16, so no separate pointer test is needed.
  // The application passes the bare configuration bytes, not the VARSTRING that lineGetDevConfigW
  // filled.
  const auto config = nx::tapi::DecodeDeviceConfig(static_cast<const BYTE*>(deviceConfig), size);
  if (!config) return LINEERR_INVALPARAM;
  Provider::Get().SetDeviceConfig(deviceID, *config);
  return 0;
}

LONG lineConfigDialogEditW(DWORD deviceID, HWND, LPCWSTR deviceClass, LPCVOID deviceConfigIn, DWORD size,
                           VARSTRING* deviceConfigOut) {
  if (const LONG error = CheckDevice(deviceID)) return error;
  if (!IsDataModemClass(deviceClass)) return LINEERR_INVALDEVICECLASS;
  if (deviceConfigOut == nullptr) return LINEERR_INVALPOINTER;
  if (!HoldsFixedPart(deviceConfigOut)) return LINEERR_STRUCTURETOOSMALL;
  const auto* in = static_cast<const BYTE*>(deviceConfigIn);
  // This must come before the vector is built from the pointer: it rules out null and guarantees
  // that the size is exactly 16.
  if (!nx::tapi::DecodeDeviceConfig(in, size)) return LINEERR_INVALPARAM;
  const auto edited = nx::tapi::RunConfigDialog(deviceID, std::vector<BYTE>(in, in + size));
  // The dialog's result passes the same check as the input, and a dialog that gives nothing is
  // reported as failed. The edited bytes only go back to the caller; they take effect when handed
  // to lineSetDevConfigW.
  if (!edited || !nx::tapi::DecodeDeviceConfig(edited->data(), static_cast<DWORD>(edited->size()))) {
    return LINEERR_OPERATIONFAILED;
  }
  PutBinary(deviceConfigOut, edited->data(), static_cast<DWORD>(edited->size()));
  return 0;
}

LONG lineTranslateDialogW(HLINEAPP app, DWORD deviceID, DWORD apiVersion, HWND, LPCWSTR addressIn) {
  if (const LONG error = CheckAppAndDevice(app, deviceID)) return error;
  if (apiVersion != kTapiVersion14) return LINEERR_INCOMPATIBLEAPIVERSION;
  // A null address is allowed and is replaced here, because a string must not be constructed from
  // a null pointer.
  const std::u16string address = addressIn != nullptr ? std::u16string(addressIn) : std::u16string();
  return nx::tapi::RunTranslateDialog(deviceID, address) ? 0 : LINEERR_OPERATIONFAILED;
}
