#pragma once
// " Derive ": makes the application named by the current ID from an existing
// one by copying its files.

#include "context/designer.hpp"
#include "os/memory.hpp"

namespace vod {

enum class [[nodiscard]] Derivation{not_made, made};

// Whether the new application's files were made. The caller's image buffer
// is named to the driver again before it returns.
Derivation derive_application(Designer& designer, const BlockPtr& caller_buffer);

}  // namespace vod
