// Per-thread message queues in the shape the server's windows and worker threads use them.
// A thread gets its queue the first time it asks for one (creating a window, getting, peeking,
// posting to itself or waiting on messages). Messages are posted to a thread or to a window
// (a handler owned by a thread, see message_window.h) and taken by that thread's loop;
// messages sent to a window run its handler on the owning thread while the sender waits.
// The unsuffixed names are the wide ones, as in a Unicode build.
#pragma once

#include "platform/sync/message_window.h"
#include "platform/win/types.h"

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_ALLINPUT = 0x04FF;

// FALSE when the thread has no queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// To the window's thread; a null window posts to the calling thread. FALSE when the window
// does not exist.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the window's handler on its thread and returns its result; a window of the calling
// thread is called directly. While waiting, the caller runs the messages sent to it, so two
// threads that send to each other do not block each other. 0 when the window does not exist
// or its thread ends first.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// As SendMessageW, waiting at most `timeoutMs`. SMTO_BLOCK: the caller serves nothing while it
// waits. Returns non-zero with the handler's result in `result` (when given); 0 on time-out or
// failure. A message the window's thread has not taken when the time passes is withdrawn and
// never handled; one whose handler is running finishes there, and its result is dropped.
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            DWORD_PTR* result);

// Waits for a posted message that passes the filter (window: null = any, (HWND)-1 = posted to
// the thread; message range: both 0 = any), running sent messages meanwhile. FALSE for
// WM_QUIT (which passes any filter), else TRUE.
BOOL GetMessageW(MSG* message, HWND window, UINT firstMessage, UINT lastMessage);
// Runs pending sent messages, then looks for a posted message as GetMessageW does, without
// waiting; PM_REMOVE takes it out. TRUE when there was one.
BOOL PeekMessageW(MSG* message, HWND window, UINT firstMessage, UINT lastMessage, UINT removeFlags);
// No keyboard input here: nothing to translate, FALSE.
BOOL TranslateMessage(const MSG* message);
// Calls the handler of the message's window when the calling thread owns it; else 0.
LRESULT DispatchMessageW(const MSG* message);
// GetMessageW returns WM_QUIT with this exit code once no other posted message is left.
void PostQuitMessage(int exitCode);

// The same name (any letter case) gives the same number, from 0xC000 up; 0 for an empty name
// or when all numbers are taken. Clipboard formats draw from the same numbers.
UINT RegisterWindowMessageW(LPCWSTR name);

// Waits as WaitForMultipleObjects (wait-any only: waitAll gives WAIT_FAILED) and also
// returns WAIT_OBJECT_0 + count when the calling thread's queue holds input of the kinds in
// `wakeMask` (QS_POSTMESSAGE, QS_SENDMESSAGE, QS_ALLINPUT); the caller then takes it with
// PeekMessageW.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs, DWORD wakeMask);

inline BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostThreadMessageW(threadId, message, wParam, lParam);
}
inline BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(window, message, wParam, lParam);
}
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(window, message, wParam, lParam);
}
inline LRESULT SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                                  DWORD_PTR* result) {
  return SendMessageTimeoutW(window, message, wParam, lParam, flags, timeoutMs, result);
}
inline BOOL GetMessage(MSG* message, HWND window, UINT firstMessage, UINT lastMessage) {
  return GetMessageW(message, window, firstMessage, lastMessage);
}
inline BOOL PeekMessage(MSG* message, HWND window, UINT firstMessage, UINT lastMessage, UINT removeFlags) {
  return PeekMessageW(message, window, firstMessage, lastMessage, removeFlags);
}
inline LRESULT DispatchMessage(const MSG* message) { return DispatchMessageW(message); }
inline UINT RegisterWindowMessage(LPCWSTR name) { return RegisterWindowMessageW(name); }
