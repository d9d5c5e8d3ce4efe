// The project as the OPC server's tag database: item operations forward to the project's,
// browsing reads the project's branches and tag tables.
#pragma once

#include "server/opc/tag_database.h"

class CProject;

namespace nx::project::adapters {

class OpcProjectTagDatabase final : public opc::OpcTagDatabase {
 public:
  explicit OpcProjectTagDatabase(CProject& project) : m_project(project) {}

  // The error word is the project's complex flag: a complex advanced tag is no OPC item.
  bool ResolveItem(CItem* item, const std::u16string& itemId, opc::ItemResolution& resolution,
                   DWORD updateRate) override;
  bool AddItemReference(const std::u16string& itemId, opc::ItemResolution& resolution, DWORD updateRate) override;
  int ReleaseItem(CItem* item) override;
  // The project's RefreshItem: what it can ask for of the item's tag now.
  bool ReadItem(CItem* item) override;
  // The two words pass through in order: the write's handle (the request), which comes back
  // with its completion, and the trust flag (the "Allow System Tag Writes" setting: internal
  // tags take writes only from trusted writers).
  bool WriteItem(CItem* item, const VARIANT& value, DWORD handle, DWORD trusted, HRESULT& error) override;
  int ActivateItem(CItem* item, bool active) override;
  bool ValidateItemType(CItem* item, VARTYPE type) override;
  void LogUnresolvedItem(const std::u16string& itemId) override;
  // The project's item properties of the item's tag; the project gives no description for the
  // description, topic and address, which then get the list's default texts.
  bool GetItemProperties(CItem* item, opc::COpcItemPropertyList& list) override;

  bool IsValidBranch(const std::u16string& path) override;
  std::vector<std::u16string> GetBranches(const std::u16string& path) override;
  bool GetLeaves(const std::u16string& path, opc::LeafTable& table) override;
  opc::NamedObject FindObject(const std::u16string& dottedName) override;

 private:
  CProject& m_project;
};

}  // namespace nx::project::adapters
