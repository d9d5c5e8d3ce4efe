// What computed tags and aliases need of the project that owns them: finding a record by its
// dotted path and record type, and whether a path names a container of tags. Item
// resolution, activation and release of the computed tags' value holders go through the
// model's item service (nx::model::Tags()).
//
// The project installs its object here; until it does (and in tests that install none) a
// neutral stand-in finds nothing.
#pragma once

#include "platform/com/variant.h"
#include "platform/win/types.h"

class CItem;
class CTableObj;

namespace nx::computed {

class ProjectServices {
 public:
  virtual ~ProjectServices() = default;
  // The record of that type (kRecordTag, kRecordComputedTag, ...) at the dotted path, or null.
  virtual CTableObj* FindObject(const WCHAR* path, short recordType) = 0;
  // True when the path names a table of leaves: a device, a tag group or a computed tag group.
  virtual bool HasLeaves(const WCHAR* path) = 0;
  // Writes the value to the source of the connected client item; false when it cannot. The
  // neutral stand-in writes nothing.
  virtual bool WriteItem(CItem* item, const VARIANT& value) = 0;
  // Asks for a device read of the connected client item's source; false when there is none
  // to make. The neutral stand-in reads nothing.
  virtual bool RefreshItem(CItem*) { return false; }
};

// Installs the services (null: the neutral stand-in) and returns the previous ones.
ProjectServices* InstallProjectServices(ProjectServices* services);
ProjectServices& Project();

// Installs services for the lifetime of the object.
class ScopedProjectServices {
 public:
  explicit ScopedProjectServices(ProjectServices* services) : m_previous(InstallProjectServices(services)) {}
  ~ScopedProjectServices() { InstallProjectServices(m_previous); }
  ScopedProjectServices(const ScopedProjectServices&) = delete;
  ScopedProjectServices& operator=(const ScopedProjectServices&) = delete;

 private:
  ProjectServices* m_previous;
};

}  // namespace nx::computed
