#include "server/model/driver_host/enumeration_text.h"

#include <span>

#include "server/model/driver_host/enumeration_names.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model::host {
namespace {

struct EnumText {
  int value;
  UINT textId;
};

constexpr UINT kTextComPort = 5129;  // formatted with the port number
constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 100;

constexpr EnumText kSerialPorts[] = {{0, kTextNone}, {101, 5279}, {102, 5302}};
constexpr EnumText kParities[] = {{'N', kTextNone}, {'E', 5354}, {'O', 5353}};
constexpr EnumText kFlowControls[] = {{0, kTextNone}, {1, 5125}, {2, 5124}, {3, 5126}, {4, 5127}, {5, 5128}};
constexpr EnumText kWriteOptimizationMethods[] = {{0, 1893}, {1, 1894}, {2, 1895}};
constexpr EnumText kEncapsulationProtocols[] = {{0, 1896}, {1, 1897}};
constexpr EnumText kDeviceIDFormats[] = {{1, 1898}, {0, 1899}, {2, 1900}};
constexpr EnumText kScalingTypes[] = {{0, kTextNone}, {1, kTextScalingLinear}, {2, kTextScalingSquareRoot}};
constexpr EnumText kAutoTagGenerationStartups[] = {{0, 5271}, {1, 5272}, {2, 5273}};
constexpr EnumText kDuplicateTagActions[] = {{0, 5267}, {1, 5268}, {2, 5269}, {3, 5270}};

void ValueToText(std::span<const EnumText> list, int value, CString& text) {
  for (const EnumText& entry : list) {
    if (entry.value == value) {
      text = ServerText(entry.textId);
      return;
    }
  }
}

bool TextToValue(std::span<const EnumText> list, const WCHAR* text, int& value) {
  if (text == nullptr) return false;
  for (const EnumText& entry : list) {
    if (ServerText(entry.textId).CompareNoCase(text) == 0) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

CString ComPortText(int port) {
  CString text;
  text.Format(ServerText(kTextComPort), port);
  return text;
}

CString WithoutBlanks(CString text) {
  text.Remove(u' ');
  return text;
}

char CapitalParity(char parity) {
  return parity >= 'a' && parity <= 'z' ? static_cast<char>(parity - 'a' + 'A') : parity;
}

}  // namespace

void SerialPortToText(int port, CString& text) {
  if (port >= kFirstComPort && port <= kLastComPort) {
    text = ComPortText(port);
  } else {
    ValueToText(kSerialPorts, port, text);
  }
}

bool TextToSerialPort(const WCHAR* text, int& port) {
  if (TextToValue(kSerialPorts, text, port)) return true;
  if (text == nullptr) return false;
  const CString wanted = WithoutBlanks(text);
  for (int candidate = kFirstComPort; candidate <= kLastComPort; ++candidate) {
    if (WithoutBlanks(ComPortText(candidate)).CompareNoCase(wanted) == 0) {
      port = candidate;
      return true;
    }
  }
  return false;
}

void ParityToText(char parity, CString& text) { ValueToText(kParities, CapitalParity(parity), text); }

bool TextToParity(const WCHAR* text, char& parity) {
  int value = 0;
  if (!TextToValue(kParities, text, value)) return false;
  parity = static_cast<char>(value);
  return true;
}

void FlowControlToText(int flowControl, CString& text) { ValueToText(kFlowControls, flowControl, text); }
bool TextToFlowControl(const WCHAR* text, int& flowControl) { return TextToValue(kFlowControls, text, flowControl); }

void WriteOptimizationMethodToText(int method, CString& text) { ValueToText(kWriteOptimizationMethods, method, text); }
bool TextToWriteOptimizationMethod(const WCHAR* text, int& method) {
  return TextToValue(kWriteOptimizationMethods, text, method);
}

void EncapsulationProtocolToText(int protocol, CString& text) { ValueToText(kEncapsulationProtocols, protocol, text); }
bool TextToEncapsulationProtocol(const WCHAR* text, int& protocol) {
  return TextToValue(kEncapsulationProtocols, text, protocol);
}

void DeviceIDFormatToText(int format, CString& text) { ValueToText(kDeviceIDFormats, format, text); }
bool TextToDeviceIDFormat(const WCHAR* text, int& format) { return TextToValue(kDeviceIDFormats, text, format); }

void ScalingTypeToText(int type, CString& text) { ValueToText(kScalingTypes, type, text); }
bool TextToScalingType(const WCHAR* text, int& type) { return TextToValue(kScalingTypes, text, type); }

void AutoTagGenerationStartupToText(int startup, CString& text) {
  ValueToText(kAutoTagGenerationStartups, startup, text);
}
bool TextToAutoTagGenerationStartup(const WCHAR* text, int& startup) {
  return TextToValue(kAutoTagGenerationStartups, text, startup);
}

void DuplicateTagActionToText(int action, CString& text) { ValueToText(kDuplicateTagActions, action, text); }
bool TextToDuplicateTagAction(const WCHAR* text, int& action) {
  return TextToValue(kDuplicateTagActions, text, action);
}

void ReadWriteAccessToText(int access, CString& text) {
  text = ServerText(access == 0 ? kTextReadOnly : kTextReadWrite);
}

bool TextToReadWriteAccess(const WCHAR* text, int& access) {
  access = text != nullptr && ServerText(kTextReadOnly).CompareNoCase(text) == 0 ? 0 : 1;
  return true;
}

}  // namespace nx::model::host
