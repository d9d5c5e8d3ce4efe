// The channel's and device's load and save operations. Until their persistence is built,
// each loads and saves nothing. The file that builds an operation takes it out of here.
#include "common/contract/channel.h"
#include "common/contract/device.h"

int CChannel::Load(CXmlFile*, void*, const WCHAR*) { return 0; }
int CChannel::Load(CFile*, bool) { return 0; }
int CChannel::Save(CXmlFile*, void*, const WCHAR*) { return 0; }
int CChannel::Save(CFile*, bool) { return 0; }

int CDevice::Load(CXmlFile*, void*, const WCHAR*) { return 0; }
int CDevice::Load(CFile*, bool) { return 0; }
int CDevice::Save(CXmlFile*, void*, const WCHAR*) { return 0; }
int CDevice::Save(CFile*, bool) { return 0; }
