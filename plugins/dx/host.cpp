/*
 * Keeps the process-wide host pointer in an atomic; Host() gives null until SetHost stores one.
 */
#include "plugins/dx/host.h"

#include <atomic>

namespace nx::dx {
namespace {

std::atomic<IDXHostCallback*> g_host{nullptr};

}  // namespace

IDXHostCallback* Host() { return g_host.load(); }

void SetHost(IDXHostCallback* host) { g_host.store(host); }

}  // namespace nx::dx
