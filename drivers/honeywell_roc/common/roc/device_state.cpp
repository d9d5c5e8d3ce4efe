#include "drivers/honeywell_roc/common/roc/device_state.h"

namespace nx::roc {

bool LinkSettingsDiffer(const LinkSettings& a, const LinkSettings& b) {
  const RocDeviceSettings& x = a.device;
  const RocDeviceSettings& y = b.device;
  const bool forwardDiffers = x.forwardUnit1 != y.forwardUnit1 || x.forwardGroup1 != y.forwardGroup1 ||
                              x.forwardUnit2 != y.forwardUnit2 || x.forwardGroup2 != y.forwardGroup2 ||
                              x.forwardUnit3 != y.forwardUnit3 || x.forwardGroup3 != y.forwardGroup3;
  const _tagCOMPARAMS& l = a.line;
  const _tagCOMPARAMS& m = b.line;
  const bool lineDiffers = l.nPort != m.nPort || l.dwBaudRate != m.dwBaudRate || l.nDataBits != m.nDataBits ||
                           l.cParity != m.cParity || l.nStopBits != m.nStopBits || l.dwUseModem != m.dwUseModem ||
                           l.dwFlowControl != m.dwFlowControl;
  return x.operatorId != y.operatorId || x.password != y.password || x.accessLevel != y.accessLevel ||
         x.useAccessLevel != y.useAccessLevel || x.hostUnit != y.hostUnit || x.hostGroup != y.hostGroup ||
         x.deviceUnit != y.deviceUnit || x.deviceGroup != y.deviceGroup || x.storeAndForward != y.storeAndForward ||
         (x.storeAndForward && forwardDiffers) || lineDiffers;
}

}  // namespace nx::roc
