// A library by the ICMP library's name without its echo functions.
extern "C" __attribute__((visibility("default"))) int IcmpCreateFile() { return 0; }
