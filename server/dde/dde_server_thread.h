// The thread the whole DDE server runs on: the library calls back only on the thread that
// initialised it, so start, stop, callbacks and advise sweeps all happen here, and other
// threads only signal a request and wait for its acknowledgement. The object is also the
// server's host, forwarding to the project.
#pragma once

#include <atomic>
#include <thread>

#include "platform/win/types.h"
#include "server/dde/dde_server_host.h"

namespace nx::dde {

class CDdeServer;
class IDdeProject;

class CDdeServerThread final : public IDdeServerHost {
 public:
  // The string of the server's default service name.
  static constexpr UINT kDefaultServiceNameId = 20015;

  // Starts the DDE thread, which waits for the first start. Throws the system error code
  // (DWORD) when the thread cannot be made.
  explicit CDdeServerThread(IDdeProject& project);
  ~CDdeServerThread() override;
  CDdeServerThread(const CDdeServerThread&) = delete;
  CDdeServerThread& operator=(const CDdeServerThread&) = delete;

  // Starts the server with the current settings and alias names; nothing once suspended.
  void Start();
  // Stops the server; a suspending stop keeps it stopped for the life of the process.
  void Stop(bool suspend);

  DWORD GetConversationCount() const { return m_conversationCount; }
  DWORD GetAdviseIntervalMs() const { return m_adviseIntervalMs; }

  bool IsTopic(const CString& name) override;
  bool ValidateItem(const CString& itemId, bool log, bool poke) override;
  bool AddItem(CDdeItem& item, const CString& itemId) override;
  bool RemoveItem(CDdeItem& item) override;
  bool RefreshItem(CDdeItem& item) override;
  bool WriteItem(CDdeItem& item, const VARIANT& value, int option) override;
  bool ActivateItem(CDdeItem& item, bool active) override;
  void AddConversation() override;
  void RemoveConversation() override;
  void RegisterSettings(CDdeSettings& settings) override;

 private:
  void Run();
  void StartServer(CDdeServer& server);
  void StopServer(CDdeServer& server);
  void StartTimer();
  void StopTimer();
  void PumpMessages();
  // Signals the request to the DDE thread and waits for its acknowledgement.
  void Request(HANDLE request);

  IDdeProject& m_project;
  std::atomic<DWORD> m_conversationCount{0};
  std::atomic<DWORD> m_adviseIntervalMs{0};
  std::thread m_thread;
  std::thread m_timer;
  std::atomic<bool> m_running{false};
  bool m_suspended = false;
  HANDLE m_exit;
  HANDLE m_adviseTick;
  HANDLE m_startRequest;
  HANDLE m_stopRequest;
  HANDLE m_acknowledge;
  HANDLE m_timerStop;
  // The server while the thread runs, for a stop or exit to cut short its waits.
  std::atomic<CDdeServer*> m_server{nullptr};
};

}  // namespace nx::dde
