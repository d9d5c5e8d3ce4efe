#include "common/contract/driver_page_entry.h"

#include "platform/ui/property_page.h"

CDriverPageEntry::~CDriverPageEntry() { delete page; }
