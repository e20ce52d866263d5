#pragma once

namespace roofspan {

// Asks the allocator to keep the memory a long run frees and soon takes again, rather
// than hand it back to the system and have every page of it faulted in anew: a PDF
// surface takes and frees a compression buffer of some hundred kilobytes for each page.
// Nothing where the allocator has no such setting.
void keepFreedMemoryForReuse();

}  // namespace roofspan
