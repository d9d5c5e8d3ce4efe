#include "drivers/vallib_3/channel_port.h"

#include <atomic>

namespace {

std::atomic<CChannelPortFactory*> g_portFactory{nullptr};

}  // namespace

CChannelPortFactory* GetChannelPortFactory() { return g_portFactory.load(); }

void SetChannelPortFactory(CChannelPortFactory* factory) { g_portFactory.store(factory); }
