#pragma once

#include <string>

namespace roofspan {

// An entry point of a module loaded at run time, or why there is none.
struct ModuleSymbol {
  void* address = nullptr;  // nullptr when the module or the symbol could not be loaded
  std::string error;        // the loader's reason, naming the file it tried last
};

// Loads the module file called fileName and finds its symbol. The module is looked for
// beside the executable (the build tree), then in the directory the program is
// installed to take its modules from. A loaded module stays loaded for the life of the
// process, so that its code may be called at any time until the exit.
ModuleSymbol loadModuleSymbol(const std::string& fileName, const char* symbol);

}  // namespace roofspan
