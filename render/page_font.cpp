/*
 * Picks a font family by asking fontconfig up to twice. Both requests go through one helper, which
 * finds the best match and lets a predicate accept or refuse it; a refusal comes back as an empty
 * string, which leads to the second request and, after that, to the caller.
 */
#include "render/page_font.h"

#include <fontconfig/fontconfig.h>

#include <string_view>

namespace roofspan {
namespace {

constexpr const char* kPreferred = "IPAGothic";
constexpr const char* kFallback = "monospace:lang=ja";

// The best match fontconfig has for a pattern, when it satisfies accept.
template <typename Accept>
std::string matchFamily(const char* name, Accept accept) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (pattern == nullptr) return {};
  // Both substitutions must come before FcFontMatch, which expects a pattern completed by the
  // configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string family;
  FcChar8* value = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch &&
      accept(match, std::string_view(reinterpret_cast<const char*>(value)))) {
    // The string belongs to match, so it is copied before match is destroyed.
    family = reinterpret_cast<const char*>(value);
  }
  if (match != nullptr) FcPatternDestroy(match);
  return family;
}

// The language set stays the pattern's own and is not freed here. FcLangEqual demands the language
// itself, not just one differing in territory.
bool coversJapanese(FcPattern* match) {
  FcLangSet* languages = nullptr;
  return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
         FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

}  // namespace

std::string pageFontFamily() {
  if (FcInit() == FcFalse) return {};
  // fontconfig answers every request with some font: only the one asked for will do.
  std::string family = matchFamily(
      kPreferred, [](FcPattern*, std::string_view found) { return found == kPreferred; });
  if (!family.empty()) return family;
  return matchFamily(kFallback,
                     [](FcPattern* match, std::string_view) { return coversJapanese(match); });
}

}  // namespace roofspan
