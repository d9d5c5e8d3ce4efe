// A program that links the driver test host's stand-ins for the server's classes together with
// the server's object model. It must not build: tests/layering/CMakeLists.txt expects its link
// to fail on the symbol both define.
#include "common/contract/channel.h"
#include "common/contract/server_class_definitions.h"

int main() {
  // The marker comes from the stand-ins (linked first); the channel's constructor only from the
  // model, which brings the model's definitions in beside them.
  nx_server_class_definitions();
  CChannel channel;
  return channel.IsMaster() ? 0 : 1;
}
