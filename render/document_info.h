#pragma once

#include "render/drawing_abi.h"
#include "render/drawing_data.h"

namespace roofspan {

// A document's properties as the module's plain type, pointing into them.
inline DrawingDocumentInfo documentInfo(const DocumentProperties& properties) {
  const auto text = [](const std::string& utf8) { return DrawingText{utf8.data(), utf8.size()}; };
  return {text(properties.title), text(properties.author), text(properties.subject),
          text(properties.keywords), properties.created};
}

}  // namespace roofspan
