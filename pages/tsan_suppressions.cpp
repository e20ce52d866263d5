// What the thread checker of a ThreadSanitizer build is not to report: races in the
// drawing's libraries and the C library, which are not built with the checker, so that
// it sees their allocations and copies but not the atomic operations and the locks of
// their own that order them. Pango matches fonts in a thread of its own, and it and
// fontconfig hand the results over with GLib's locks; GLib's slice allocator, HarfBuzz's
// tables of a font face and cairo's pools of freed objects and its font caches are
// shared between threads through atomic operations; the C library sets the time zone up
// under a lock of its own, whichever thread asks for local time first; the HTTP library
// is a shared library of the system's, whose workers hand a connection's buffers over
// with atomic operations the checker cannot see. Every drawing reports fontconfig's
// strings as shared unlocked. A race with one of these libraries in either of its stacks
// is left out; the program's own code among itself is checked in full. The checker asks
// the program for these at its start. The name is the sanitizer runtime's own.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so\n"
         "race:libglib-2.0.so\n"
         "race:libharfbuzz.so\n"
         "race:libcairo.so\n"
         "race:tzset_internal\n"
         "race:libcpp-httplib.so\n";
}
