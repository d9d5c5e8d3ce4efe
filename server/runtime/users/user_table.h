// The users who may log in to the configuration interface, sorted by name, stored whole in
// "userinfo.dat" in the program folder: a magic word, then the table as the binary table
// framing writes it. The first user with the template bit is the template user,
// whose rights are in effect while nobody is logged in.
//
// The table also answers the browser renderer's login check, from the renderer's thread,
// under the table's lock.
#pragma once

#include <string_view>

#include "common/tables/table.h"
#include "platform/mfc/cstring.h"
#include "platform/ui_web/login_check.h"
#include "platform/win/types.h"

namespace nx::users {

class CUser;

class CUserTable final : public CTable, public nx::ui::web::LoginCheck {
 public:
  static constexpr DWORD kMagic = 0x09026411;
  static constexpr int kGrowBy = 64;
  static constexpr const WCHAR* kFileName = u"userinfo.dat";

  CUserTable();

  CTableObj* CreateRecord() override;
  CTableObj* CopyRecord(int index) const override;

  // Reads "userinfo.dat" in the folder: false when it is missing, does not start with the
  // magic word or does not load. A file that held passwords in the older scrambled form is
  // written again at once, in the hashed form.
  bool LoadFile(const WCHAR* folder);
  // Writes the file whole; on failure the file keeps its former content.
  bool SaveFile(const WCHAR* folder);

  // The first user in table order (the order of the file) with the template bit; null
  // when there is none.
  CUser* GetTemplateUser() const;
  // The user of that name (without regard to case), or null.
  CUser* FindUser(const WCHAR* name) const;
  // Whether the user may log in with the password: the name is known, it is not the
  // template user, it has a password and the password matches. A user without a password
  // cannot log in: only the template user, who never logs in, goes without one.
  bool CheckLogin(const WCHAR* name, const CString& password) const;
  // nx::ui::web::LoginCheck: the same check on UTF-8 texts.
  bool CheckLogin(std::string_view user, std::string_view password) override;
};

}  // namespace nx::users
