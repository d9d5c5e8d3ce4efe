// The interface layer's functions as the connector calls them, behind one object so that
// tests can count and fail the calls; the installed one forwards to the layer itself.
#pragma once

#include <cstdint>

#include "plugins/oracle/oraiface/vext.h"

namespace nx::oralink {

class OracleLayer {
 public:
  virtual ~OracleLayer() = default;
  virtual void Initialize(vextconfig& config) { vextinitialize(config); }
  virtual void Deinitialize() { vextdeinitialize(); }
  virtual uint32_t RegisterConnection(const vextdbconfig& config) { return vextregisterconnection(config); }
  virtual void DeregisterConnection(uint32_t connection) { vextderegisterconnection(connection, true); }
  virtual uint32_t RegisterItem(const vextitemdef& item) { return vextregisteritem(item); }
  virtual void DeregisterItem(uint32_t item) { vextderegisteritem(item, true); }
  virtual void UpdateItems(uint32_t count, const vextitemvalue* values, uint32_t connection) {
    vextupdateitems(false, count, values, 1, &connection);
  }
  virtual void AddMesItem(uint32_t connection, const WCHAR* name, const WCHAR* description, uint32_t expiryMs) {
    vextaddMESitem(connection, name, description, expiryMs);
  }
  virtual void DeleteMesItem(uint32_t connection, const WCHAR* name) { vextdeleteMESitem(connection, name); }
};

// The installed layer: the real one unless a test has installed its own.
OracleLayer& Layer();

// Installs a layer for the lifetime of the object.
class ScopedLayer {
 public:
  explicit ScopedLayer(OracleLayer& layer);
  ~ScopedLayer();
  ScopedLayer(const ScopedLayer&) = delete;
  ScopedLayer& operator=(const ScopedLayer&) = delete;

 private:
  OracleLayer* m_previous;
};

}  // namespace nx::oralink
