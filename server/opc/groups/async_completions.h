// Sending the completion of a finished asynchronous request to its client: the OPC DA 1.0
// streams through IAdviseSink::OnDataChange, the DA 2.0/3.0 arrays through IOPCDataCallback
// (OnReadComplete, OnDataChange for refreshes, OnWriteComplete, OnCancelComplete). Called by
// the queue's worker with no lock held; each completion is one trace event.
#pragma once

#include "server/opc/groups/async_request.h"

namespace nx::opc {

void SendReadCompletion(const ReadCompletion& completion, DWORD clientId);
void SendWriteCompletion(const WriteCompletion& completion, DWORD clientId);

}  // namespace nx::opc
