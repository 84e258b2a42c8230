// A server library that lacks Start: the transport cannot start it.
extern "C" const char* get_version_string() { return "stand-in"; }
extern "C" void Close() {}
extern "C" bool IsListening() { return false; }
extern "C" void SetHandler(int, void*) {}
