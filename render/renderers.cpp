#include "render/renderers.h"

#include "platform/loadable_module.h"

namespace roofspan {

RenderersLoad loadRenderers() {
  // Loaded at the first use; a module that cannot be loaded is tried again next time.
  static Renderers* loaded = nullptr;
  if (loaded != nullptr) return {loaded, {}};
  ModuleSymbol factory = loadModuleSymbol(kRenderersModuleFile, kRenderersFactoryName);
  if (factory.address == nullptr) return {nullptr, std::move(factory.error)};
  loaded = reinterpret_cast<RenderersFactory>(factory.address)();
  return {loaded, {}};
}

}  // namespace roofspan
