// The address sanitizer of GCC 12 takes a block of a loaded driver's thread-local data for one
// of an old C library when the block happens to start 16 bytes into a page, and the leak check
// at the program's end then reads a length that is not there and dies. These tests load the
// drivers on their main thread, so the sanitizer does not follow such blocks here.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
