// A channel's settings of the user-configurable driver: whether its devices send unsolicited
// frames, and the receive time-out, dead time, key length and time-out logging of that mode.
// Kept in the binary project only (the XML form carries none of them).
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::txndrv {

struct TxnChannelSettings {
  bool unsolicited = false;
  std::uint32_t receiveTimeoutMs = 1000;
  std::uint32_t deadTimeMs = 1000;
  std::uint8_t keyLength = 0;
  bool logTimeouts = false;
};

class CTxnChannelProp final : public kit::SchemaProp<TxnChannelSettings> {
 public:
  // Record versions: 0 mode, dead time and key length; 1 the receive time-out; 2 the logging.
  static constexpr WORD kVersion = 2;

  explicit CTxnChannelProp(CTableObj* owner);

  // Set when an editor run starts from one of the channel's devices; never stored.
  bool IsEditorOpened() const { return m_editorOpened; }
  void SetEditorOpened(bool opened) { m_editorOpened = opened; }

 private:
  bool m_editorOpened = false;
};

}  // namespace nx::txndrv
