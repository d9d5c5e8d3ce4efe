// Objects that commands and control notifications are routed to, by command or control ID.
// Instead of static message maps, a class registers its handlers in its constructor:
//
//   CTimingPage::CTimingPage() : CPropertyPage(107) {
//     HandleNotification(EN_CHANGE, 1269, [this] { MarkModified(); });
//     HandleCommand(ID_GENERATE, [this] { OnGenerate(); });
//     HandleUpdateCommandUI(ID_GENERATE, [this](CCmdUI* ui) { ui->Enable(!busy_); });
//   }
//
// A later registration for the same command, notification or message replaces the earlier
// one, so a derived class's constructor overrides what its base registered.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/types.h"

class CCmdUI;
struct NMHDR;

// The codes OnCmdMsg routes: a command (menu item, accelerator or a button's BN_CLICKED,
// which shares the value 0) and the update-UI query; control notifications use their own
// codes (EN_CHANGE, CBN_SELCHANGE, ...).
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg when the caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
  class CCmdTarget* pTarget;
};

class CCmdTarget {
 public:
  using CommandHandler = std::function<void()>;
  using RangeHandler = std::function<void(UINT id)>;
  using UpdateHandler = std::function<void(CCmdUI* ui)>;
  using NotifyHandler = std::function<void(NMHDR* header, LRESULT* result)>;

  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // Routes a command (`code` CN_COMMAND or a control notification) or an update-UI query
  // (CN_UPDATE_COMMAND_UI with the CCmdUI in `extra`) to this object's handlers. With
  // `info`, only reports whether a handler exists (and which target has it) without
  // running it. An update handler that calls ContinueRouting on its CCmdUI leaves the query
  // unanswered (FALSE), so the next target sees it too. Derived classes that pass commands
  // on to other targets override it (a frame to its view and the application, a dialog to
  // its owner and the application).
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

  void HandleCommand(UINT id, CommandHandler handler) { HandleNotification(CN_COMMAND, id, std::move(handler)); }
  void HandleCommandRange(UINT first, UINT last, RangeHandler handler) {
    HandleNotificationRange(CN_COMMAND, first, last, std::move(handler));
  }
  void HandleUpdateCommandUI(UINT id, UpdateHandler handler) { HandleUpdateCommandUIRange(id, id, std::move(handler)); }
  void HandleUpdateCommandUIRange(UINT first, UINT last, UpdateHandler handler);

  // WM_COMMAND notifications of a control (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...).
  void HandleNotification(int code, UINT id, CommandHandler handler);
  void HandleNotificationRange(int code, UINT first, UINT last, RangeHandler handler);

  // WM_NOTIFY notifications of a control (UDN_DELTAPOS, ...).
  void HandleNotify(UINT code, UINT id, NotifyHandler handler);

 protected:
  // Runs the WM_NOTIFY handler registered for the control and code; false when none is.
  bool RouteNotify(NMHDR* header, LRESULT* result);

  // Drops every handler; a window object does this before it leaves its window, so that no
  // handler of a half-destroyed object runs.
  void ClearHandlers();

 private:
  struct Range {
    UINT first;
    UINT last;
    bool Contains(UINT id) const { return id >= first && id <= last; }
  };
  struct CommandEntry {
    int code;
    Range ids;
    RangeHandler handler;
  };
  struct UpdateEntry {
    Range ids;
    UpdateHandler handler;
  };

  const CommandEntry* FindCommand(UINT id, int code) const;
  const UpdateEntry* FindUpdate(UINT id) const;

  // Newest last; lookups search from the end, so later registrations win.
  std::vector<CommandEntry> m_commands;
  std::vector<UpdateEntry> m_updates;
  std::map<std::pair<UINT, UINT>, NotifyHandler> m_notifies;  // (code, id)
};
