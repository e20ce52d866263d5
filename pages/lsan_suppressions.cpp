// Leaks the leak checker of a sanitizer build is not to report: fontconfig 2.14 loses
// 288 bytes in FcInit itself, before any font is asked for, in every process that
// looks for the pages' font; and GLib's worker threads, which Pango sorts fonts in,
// hold a block the checker now and then finds unreferenced while a thread ends (once
// in 26,000 drawings by the fuzzer, never again on the same input). LeakSanitizer asks the program
// for these at its start; the count of suppressed leaks is not printed, so that the error output
// stays the program's. The names are the sanitizer runtime's own.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\n";
}
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
