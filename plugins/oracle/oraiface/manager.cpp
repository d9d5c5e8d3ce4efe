#include "plugins/oracle/oraiface/manager.h"

#include <mutex>

#include "platform/text/utf.h"

namespace {

struct Manager {
  std::atomic<bool> initialized{false};
  vextconfig settings;
  std::shared_ptr<ItemRegistry> registry;
  nx::sync::OrderedMutex connectionLock{nx::sync::LockLevel::kOracleConnections};
  std::vector<std::shared_ptr<ConnectionWorker>> connections;  // by handle; null once deregistered
};

Manager& TheManager() {
  static Manager manager;
  return manager;
}

void CheckInitialized() {
  if (!TheManager().initialized.load()) throw vextexception("service not initialized.");
}

// The connection of a handle; the caller holds the connection lock.
std::shared_ptr<ConnectionWorker> ConnectionOf(uint32_t handle) {
  auto& m = TheManager();
  if (handle >= m.connections.size() || m.connections[handle] == nullptr)
    throw vextexception("invalid connection handle.");
  return m.connections[handle];
}

__internal_vextDbConnectionMES& MesOf(ConnectionWorker& worker) {
  auto* mes = dynamic_cast<__internal_vextDbConnectionMES*>(&worker.Database());
  if (mes == nullptr) throw vextexception("connection specified was not MES.");
  return *mes;
}

std::shared_ptr<ConnectionWorker> MesConnection(uint32_t handle) {
  CheckInitialized();
  auto& m = TheManager();
  std::lock_guard lock(m.connectionLock);
  auto worker = ConnectionOf(handle);
  MesOf(*worker);
  return worker;
}

// The item of a value, looked up under the item lock; throws the message of what is wrong.
__internal_vextItem* ItemOf(const ItemRegistry& registry, uint32_t handle) {
  if (handle >= registry.items.size() || registry.items[handle] == nullptr)
    throw vextexception("updateitems: invalid item handle.");
  auto* item = registry.items[handle];
  if (item->deregistered) throw vextexception("updateitems: specified item has been deregistered.");
  return item;
}

void AddEntry(__internal_vextValueGroup& group, __internal_vextItem* item, const vextitemvalue& value) {
  __internal_vextValueEntry entry;
  if (FAILED(VariantCopy(&entry.value, &value.value))) throw vextexception("unable to acquire value.");
  entry.item = item;
  entry.quality = value.quality;
  entry.timestamp = value.timestamp;
  group.entries.push_back(std::move(entry));
}

}  // namespace

void vextinitialize(vextconfig& config) {
  if (config.getLogFunc() == nullptr) throw vextexception("log function invalid.");
  auto& m = TheManager();
  m.settings = config;
  m.registry = std::make_shared<ItemRegistry>();
  {
    std::lock_guard lock(m.connectionLock);
    m.connections.clear();
  }
  m.initialized.store(true);
}

void vextdeinitialize() {
  CheckInitialized();
  auto& m = TheManager();
  m.initialized.store(false);
  std::vector<std::shared_ptr<ConnectionWorker>> connections;
  {
    std::lock_guard lock(m.connectionLock);
    connections.swap(m.connections);
  }
  // Values not yet delivered go to the files, as at a deregistration that stores them.
  for (auto& connection : connections)
    if (connection) connection->Stop(true);
  connections.clear();
  std::lock_guard lock(m.registry->lock);
  for (auto* item : m.registry->items) delete item;
  m.registry->items.clear();
  m.registry->deregistered.clear();
}

uint32_t vextregisterconnection(const vextdbconfig& config) {
  CheckInitialized();
  auto& m = TheManager();
  std::unique_ptr<__internal_vextDbConnection> database;
  if (config.getDbType() == vextdbconfig::MTH) {
    database = std::make_unique<__internal_vextDbConnectionMTH>(config, m.settings);
  } else {
    database = std::make_unique<__internal_vextDbConnectionMES>(config, m.settings);
  }
  auto worker = std::make_shared<ConnectionWorker>(std::move(database), m.registry);
  // The slow part (three connection attempts) runs outside every lock.
  worker->ConnectAtRegistration();
  if (!worker->OpenFile(StoreFileName(config, m.settings.getStoragePath())))
    throw vextexception("Unable to access storage-forward file: ");
  worker->Start();
  std::lock_guard lock(m.connectionLock);
  m.connections.push_back(worker);
  return static_cast<uint32_t>(m.connections.size() - 1);
}

void vextupdateconnection(uint32_t connection, const vextdbconfig& config) {
  CheckInitialized();
  auto& m = TheManager();
  std::lock_guard lock(m.connectionLock);
  auto worker = ConnectionOf(connection);
  worker->Database().ReplaceSettings(config);
  worker->SettingsChanged();
}

void vextpurgeconnection(uint32_t connection) {
  CheckInitialized();
  auto& m = TheManager();
  std::lock_guard lock(m.connectionLock);
  ConnectionOf(connection)->Purge();
}

void vextderegisterconnection(uint32_t connection, bool storePending) {
  CheckInitialized();
  auto& m = TheManager();
  std::shared_ptr<ConnectionWorker> worker;
  {
    std::lock_guard lock(m.connectionLock);
    worker = ConnectionOf(connection);
    m.connections[connection] = nullptr;
  }
  worker->Stop(storePending);
}

uint32_t vextregisteritem(const vextitemdef& definition) {
  CheckInitialized();
  if (definition.name == nullptr) throw vextexception("item name cannot be null.");
  auto& m = TheManager();
  auto item = std::make_unique<__internal_vextItem>();
  item->name = definition.name;
  if (definition.parentName != nullptr) item->parentName = std::u16string(definition.parentName);
  std::lock_guard lock(m.registry->lock);
  item->handle = static_cast<uint32_t>(m.registry->items.size());
  m.registry->items.push_back(item.release());
  return m.registry->items.back()->handle;
}

void vextderegisteritem(uint32_t handle, bool) {
  CheckInitialized();
  auto& m = TheManager();
  std::lock_guard lock(m.registry->lock);
  if (handle >= m.registry->items.size()) throw vextexception("deregister item: invalid item handle.");
  auto* item = m.registry->items[handle];
  if (item == nullptr || item->deregistered) return;
  item->deregistered = true;
  m.registry->deregistered.push_back(item);
}

void vextupdateitems(bool skipBadItems, uint32_t valueCount, const vextitemvalue* values, uint32_t connectionCount,
                     const uint32_t* connections) {
  CheckInitialized();
  if (valueCount == 0) return;
  auto& m = TheManager();
  std::vector<std::shared_ptr<ConnectionWorker>> targets;
  const auto wakeTargets = [&] {
    for (const auto& target : targets) target->Wake();
  };
  std::unique_lock items(m.registry->lock);
  std::unique_lock table(m.connectionLock);
  for (uint32_t i = 0; i < connectionCount; ++i) {
    const uint32_t handle = connections[i];
    if (handle < m.connections.size() && m.connections[handle] != nullptr) targets.push_back(m.connections[handle]);
  }
  __internal_vextItem* first = nullptr;
  if (values[0].itemHandle < m.registry->items.size()) first = m.registry->items[values[0].itemHandle];
  if (first == nullptr) {
    if (skipBadItems) return;
    throw vextexception("updateitems: invalid item handle.");
  }
  const auto enqueue = [&](const ValueGroupPtr& group) {
    for (const auto& target : targets) {
      TakeItemReferences(*group);
      target->Enqueue(group);
    }
  };
  bool queued = false;
  if (!first->parentName) {
    for (uint32_t i = 0; i < valueCount; ++i) {
      auto group = std::make_shared<__internal_vextValueGroup>();
      group->oneValue = true;
      try {
        AddEntry(*group, ItemOf(*m.registry, values[i].itemHandle), values[i]);
      } catch (const vextexception&) {
        if (skipBadItems) continue;
        table.unlock();
        items.unlock();
        if (queued) wakeTargets();
        throw;
      }
      enqueue(group);
      queued = true;
    }
  } else {
    auto group = std::make_shared<__internal_vextValueGroup>();
    try {
      for (uint32_t i = 0; i < valueCount; ++i) AddEntry(*group, ItemOf(*m.registry, values[i].itemHandle), values[i]);
    } catch (const vextexception&) {
      if (skipBadItems) return;
      throw;
    }
    enqueue(group);
  }
  table.unlock();
  items.unlock();
  wakeTargets();
}

void vextaddMESitem(uint32_t connection, const WCHAR* name, const WCHAR* description, uint32_t expiryMs) {
  auto worker = MesConnection(connection);
  std::lock_guard database(worker->Database().DatabaseLock());
  MesOf(*worker).DefineItem(name, description, expiryMs);
}

void vextdeleteMESitem(uint32_t connection, const WCHAR* name) {
  auto worker = MesConnection(connection);
  std::lock_guard database(worker->Database().DatabaseLock());
  MesOf(*worker).DeleteItem(name);
}

void vquerystatus(vextstatus&) { CheckInitialized(); }
