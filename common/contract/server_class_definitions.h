// The server's classes as drivers see them (CChannel, CDevice, CTag) are defined twice: by the
// server's object model and, for programs that host drivers without the server, by the test
// host's stand-ins. A program links one of the two. Both define this function, so a program
// that links both fails to build with "multiple definition of nx_server_class_definitions".
#pragma once

extern "C" void nx_server_class_definitions();
