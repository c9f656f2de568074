// The recipe modules of the forge, one per area of the game.
//
// A module is one file tools/forge/recipes_<area>.cpp with a function `void Register<Area>Recipes(Forge&)`
// that calls Forge::Require for every entry that area of the game reads (taken from the game's own named
// constants and tables, never retyped) and Forge::Recipe / Forge::File for what it makes. To add one:
// write the file, declare its function below and add it to the list in recipes.cpp. The list is explicit
// on purpose: registrar objects in a static library are dropped by the linker when nothing refers to them.
#pragma once

#include <vector>

#include "tools/forge/forge.h"

namespace forge {

using RecipeModule = void (*)(Forge&);

// The picture, field map and palette of every record of gaStageTable (recipes_stages.cpp).
void RegisterStageRecipes(Forge& forge);
// The opening logo's palette and plane (recipes_opening.cpp).
void RegisterOpeningRecipes(Forge& forge);

// Every module, in the order they register.
const std::vector<RecipeModule>& RecipeModules();

// The placeholder boss unit's shape, mask, palette and parameter blocks (recipes_placeholder.cpp).
void RegisterPlaceholderRecipes(Forge& forge);

// The common sprites: planes A, B and C, their hit-mask picture and the common palette (graphic.vt).
void RegisterCommonRecipes(Forge& forge);

} // namespace forge
