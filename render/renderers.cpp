#include "render/renderers.h"

#include <string>

#include "platform/address_space.h"
#include "platform/loadable_module.h"

namespace roofspan {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The address space the module's libraries map to start and to draw, beyond what the
// program has mapped: measured under ulimit -v, with a margin. Pango sorts the fonts of
// each new pattern in worker threads of GLib, which take a whole thread stack each
// (ulimit -s), and GLib ends the program when it cannot make one; the chart's texts of
// several sizes make more of them, and more at once. Too little room is told before.
struct DrawingNeed {
  std::uint64_t fixed;
  std::uint64_t threads;
};
constexpr DrawingNeed kPagesNeed = {44 * kMiB, 4};
constexpr DrawingNeed kChartNeed = {40 * kMiB, 6};

// Why there is not room enough for the drawing; empty when there is.
std::string lackOfRoom(Drawing drawing) {
  std::optional<std::uint64_t> left = addressSpaceLeft();
  if (!left) return {};
  const DrawingNeed& need = drawing == Drawing::Pages ? kPagesNeed : kChartNeed;
  const std::uint64_t needed = need.fixed + need.threads * threadStackSize();
  if (*left >= needed) return {};
  return "the address space left under ulimit -v, " + std::to_string(*left / 1024) +
         " kB, is less than the " + std::to_string(needed / 1024) + " kB drawing needs";
}

}  // namespace

RenderersLoad loadRenderers(Drawing drawing) {
  // Loaded at the first use; a module that cannot be loaded is tried again next time.
  static Renderers* loaded = nullptr;
  if (loaded != nullptr) return {loaded, {}};
  useOneAllocationArena();
  if (std::string lack = lackOfRoom(drawing); !lack.empty()) return {nullptr, std::move(lack)};
  ModuleSymbol factory =
      loadModuleSymbol(kRenderersModuleFile, kRenderersFactoryName, kRenderModuleIdentity);
  if (factory.address == nullptr) return {nullptr, std::move(factory.error)};
  loaded = reinterpret_cast<RenderersFactory>(factory.address)();
  return {loaded, {}};
}

}  // namespace roofspan
