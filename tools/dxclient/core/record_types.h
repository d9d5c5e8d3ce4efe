// The type codes of the client's records (CTableObj types).
#pragma once

namespace nx::dxclient {

enum : short {
  kRecordMachine = 1,
  kRecordOpcServer = 2,
  kRecordSourceServer = 3,
  kRecordDxConnection = 4,
};

}  // namespace nx::dxclient
