// A device's settings: the ADS port of the target and the data type of addresses that name
// none. A new device starts with port 801, Word and the symbol file name "*.tpy".
#pragma once

#include "common/contract/custom_prop.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

class CDevice;

namespace nx::adsdrv {

inline constexpr WORD kDefaultAdsPort = 801;

class CAdsDeviceSettings final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults, or a copy of `source`'s settings.
  explicit CAdsDeviceSettings(CTableObj* device, const CAdsDeviceSettings* source = nullptr);

  WORD Port() const { return m_port; }
  DATATYPE DefaultDataType() const { return m_defaultDataType; }
  const CString& ImportFileName() const { return m_importFileName; }

 private:
  WORD m_port = kDefaultAdsPort;
  DATATYPE m_defaultDataType = DATATYPE_WORD;
  CString m_importFileName = u"*.tpy";
};

// The default data type of a device of this driver; Word for any other object.
DATATYPE DefaultDataTypeOf(CDevice* device);

}  // namespace nx::adsdrv
