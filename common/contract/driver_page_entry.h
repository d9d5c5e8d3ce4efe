// CDriverPageEntry: the record through which a server sheet asks a driver for one property
// or wizard page (fn_AssignChannelPropSheet, fn_AssignDevicePropSheet). The server fills
// it, the driver makes its page and stores it in `page`; the entry owns the page and
// deletes it. It crosses the module boundary, so its fields keep this order; handles and
// objects take their pointer's width here, and `size` says how large the record is.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CCustomProp;
class CDevice;
class CDriver;
class CPropertyPage;

class CDriverPageEntry {
 public:
  CDriverPageEntry() = default;
  ~CDriverPageEntry();
  CDriverPageEntry(const CDriverPageEntry&) = delete;
  CDriverPageEntry& operator=(const CDriverPageEntry&) = delete;

  DWORD size = sizeof(CDriverPageEntry);
  CDriver* driver = reinterpret_cast<CDriver*>(-1);
  LONG index = -1;              // of the page among the driver's pages, from 0
  CChannel* channel = nullptr;  // the channel the page edits
  CDevice* device = nullptr;    // the device the page edits; null for channel pages
  CCustomProp* customProp = nullptr;
  DWORD wizard = 0;               // 1: a wizard page
  DWORD propertySheet = 0;        // 1: a page of a device property sheet
  DWORD previousTemplate = 0;     // the server's wizard page before the driver's pages
  DWORD nextTemplate = 0;         // and the one after them
  CPropertyPage* page = nullptr;  // owned
};
