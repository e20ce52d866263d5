#include "render/renderers.h"

#include <optional>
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
// The figures hold where threads allocate from one arena, as the program's drivers
// have them do (useOneAllocationArena).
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

// The module loaded, or why it could not be.
struct LoadedModule {
  std::optional<Renderers> renderers;
  std::string error;
};

LoadedModule loadModule(Drawing drawing) {
  if (std::string lack = lackOfRoom(drawing); !lack.empty()) return {std::nullopt, lack};
  ModuleSymbol entry =
      loadModuleSymbol(kDrawingModuleFile, kDrawingEntryName, kRenderModuleIdentity);
  if (entry.address == nullptr) return {std::nullopt, std::move(entry.error)};
  const DrawingEntryPoints* module = reinterpret_cast<DrawingEntry>(entry.address)();
  if (module == nullptr || module->version != kDrawingAbiVersion) {
    return {std::nullopt, std::string(kDrawingModuleFile) + " is from another build"};
  }
  return {Renderers(*module), {}};
}

}  // namespace

RenderersLoad loadRenderers(Drawing drawing) {
  // Loaded once for the process, by whichever thread draws first, and then kept, as the
  // module stays mapped; so is a failure to load it, which no later try would mend.
  // The room is looked for before that one load only: loading it takes the room.
  static const LoadedModule module = loadModule(drawing);
  return {module.renderers ? &*module.renderers : nullptr, module.error};
}

}  // namespace roofspan
