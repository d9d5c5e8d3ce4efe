#include "tools/dxclient/core/client_texts.h"

#include <array>

namespace nx::dxclient {
namespace {

struct NumberedText {
  unsigned id;
  const WCHAR* text;
};

constexpr std::array kTexts{
    NumberedText{kTextConnecting, u"Connecting to %s"},
    NumberedText{kTextDiscovering, u"Looking for OPC servers on %s"},
    NumberedText{kTextLocalMachine, u"Local Computer"},
    NumberedText{kTextNoValue, u"<no value>"},
    NumberedText{kTextNoValueType, u"<no type>"},
    NumberedText{kTextBadQuality, u"The status is not available (bad quality)."},
    NumberedText{kTextUnreadableStatus, u"The status could not be read."},
    NumberedText{
        kTextNoConfiguration,
        u"The server is registered as an OPC DX server but does not offer the OPC DX configuration interface."},
};

}  // namespace

CString ClientText(unsigned id) {
  for (const NumberedText& entry : kTexts) {
    if (entry.id == id) return CString(entry.text);
  }
  return CString();
}

}  // namespace nx::dxclient
