// Races the thread checker of a ThreadSanitizer build is not to report: Pango matches
// fonts in a thread of its own, and it and fontconfig hand the results over with GLib's
// locks, which are not built with the checker and so are not seen; every drawing
// reports fontconfig's strings as shared unlocked. The checker asks the program for
// these at its start. The name is the sanitizer runtime's own.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" const char* __tsan_default_suppressions() { return "race:libfontconfig.so\n"; }
