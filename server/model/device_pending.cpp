// The device's operations that its persistence and its tag tree define. Until those are
// built, each gives the answer that promises nothing: no load or save, no hints. The file
// that builds an operation takes it out of here.
#include "common/contract/device.h"

// Device persistence.
int CDevice::Load(CXmlFile*, void*, const WCHAR*) { return 0; }
int CDevice::Load(CFile*, bool) { return 0; }
int CDevice::Save(CXmlFile*, void*, const WCHAR*) { return 0; }
int CDevice::Save(CFile*, bool) { return 0; }

// Device tag tree.
void CDevice::InitializeHints() {}
