#pragma once
// The machinery the two definition screens share: one panel over the
// hierarchy editor, its entries, its bar and its loop, for the menu or the
// external program definition (see definition_screens.hpp for the entries
// and hierarchy/definition_step.hpp for the decisions).

#include "hierarchy/definition_screens.hpp"
#include "hierarchy/definition_step.hpp"
#include "hierarchy/editor_screen.hpp"

namespace vod {

DefinitionResult run_definition_screen(EditorScreen& editor, DefinitionKind kind,
                                       const DefinitionRequest& request);

}  // namespace vod
