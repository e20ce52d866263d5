#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roofspan {

// A module file as it was built: its size and SHA-256, recorded at build time.
struct ModuleIdentity {
  std::uint64_t size = 0;
  const char* sha256 = "";  // lowercase hexadecimal
};

// An entry point of a module loaded at run time, or why there is none.
struct ModuleSymbol {
  void* address = nullptr;  // nullptr when the module or the symbol could not be loaded
  std::string error;        // the reason, naming the file tried last
};

// Loads the module file called fileName and finds its symbol. The module is looked for
// beside the executable (the build tree), then in the directory the program is
// installed to take its modules from. The file found is read once into a copy in memory
// that nothing can change, and that copy is loaded, only when it is the one built
// (identity): a module cut short or rewritten, before or while the program runs, is
// never mapped, where the first page missing from it would end the program by SIGBUS.
// A file that cannot be opened, or a directory, a FIFO or a device in its place, is
// told as what it is. A loaded module stays loaded for the life of the process, so that
// its code may be called at any time until the exit.
ModuleSymbol loadModuleSymbol(const std::string& fileName, const char* symbol,
                              const ModuleIdentity& identity);

// Replaces the process with the program fileName of the program's own build, looked
// for as a module is, given the arguments after its path (argv[0]); returns only when it
// cannot be started, with the reason, naming the file.
std::string runCompanion(const std::string& fileName, std::vector<std::string> arguments);

}  // namespace roofspan
