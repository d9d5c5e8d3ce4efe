// The channel's modem line operations. Until the line manager is built, no line can be
// dialled, answered or hung up. The file that builds an operation takes it out of here.
#include "common/contract/channel.h"

bool CChannel::DialModemLine() { return false; }
bool CChannel::SetModemLineAnswerMode(LONG) { return false; }
bool CChannel::HangUpModemLine() { return false; }
void CChannel::CloseModemLine(DWORD) {}
