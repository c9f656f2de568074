// The recipe modules of the forge, one per area of the game.
//
// A module is one file tools/forge/recipes_<area>.cpp with a function `void Register<Area>Recipes(Forge&)`
// that calls Forge::Require for every entry that area of the game reads (taken from the game's own named
// constants and tables, never retyped) and Forge::Recipe / Forge::File for what it makes. To add one:
// write the file, declare its function below and add it to the list in recipes.cpp. The list is explicit
// on purpose: registrar objects in a static library are dropped by the linker when nothing refers to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/forge/forge.h"

namespace forge {

using RecipeModule = void (*)(Forge&);

// The picture, field map and palette of every record of gaStageTable (recipes_stages.cpp).
void RegisterStageRecipes(Forge& forge);
// The opening logo's palette and plane (recipes_opening.cpp).
void RegisterOpeningRecipes(Forge& forge);
// The title's palette, background pictures and title plane (recipes_title.cpp).
void RegisterTitleRecipes(Forge& forge);

// The music archive's sound effects and MIDI songs, and the wave folder's tracks with their loop files
// (recipes_sound.cpp).
void RegisterSoundRecipes(Forge& forge);
// What the sound recipes make, for the tests: an effect or a song of the tables made to fit `room` packed
// bytes, and a track's wave file and loop file.
std::vector<uint8_t> MakeEffect(int id, size_t room);
std::vector<uint8_t> MakeSong(int track, size_t room);
std::vector<uint8_t> MakeStreamWave(int track);
std::vector<uint8_t> MakeStreamLoop(int track);

// The mission records, event scripts and parameter blocks of the system archive (recipes_missions.cpp).
void RegisterMissionRecipes(Forge& forge);

// The endings', the collection's and the instructions demo's entries, and "inst.dat"
// (recipes_frontend3.cpp).
void RegisterFrontend3Recipes(Forge& forge);
// The instructions demo's palette, mask picture and planes, and its input file "inst.dat"
// (recipes_inst.cpp); the file's 7,200 pad bytes.
void RegisterInstRecipes(Forge& forge);
std::vector<uint8_t> MakeInstLog();
// The configuration screen's palette and plane and the mission board's sheets (recipes_panels.cpp).
void RegisterPanelRecipes(Forge& forge);

// Every module, in the order they register.
const std::vector<RecipeModule>& RecipeModules();

// Boss unit vt010's palette, hit-mask picture and planes (recipes_vt010.cpp).
void RegisterVt010Recipes(Forge& forge);
// Boss unit vt020's palette, hit-mask picture and planes (recipes_vt020.cpp).
void RegisterVt020Recipes(Forge& forge);
// Boss unit vt030's palette, hit-mask picture and planes (recipes_vt030.cpp).
void RegisterVt030Recipes(Forge& forge);
// Boss unit vt040's palette, hit-mask pictures and planes (recipes_vt040.cpp).
void RegisterVt040Recipes(Forge& forge);
// Boss unit vt050's palette, hit-mask picture and planes (recipes_vt050.cpp).
void RegisterVt050Recipes(Forge& forge);
// Boss unit vt060's palette, hit-mask picture and planes (recipes_vt060.cpp).
void RegisterVt060Recipes(Forge& forge);
// Boss unit vt070's palette, hit-mask picture and planes (recipes_vt070.cpp).
void RegisterVt070Recipes(Forge& forge);
// Boss unit vt090's palette, hit-mask picture and planes (recipes_vt090.cpp).
void RegisterVt090Recipes(Forge& forge);
// Boss unit vt100's palette, hit-mask picture and planes (recipes_vt100.cpp).
void RegisterVt100Recipes(Forge& forge);
// Boss unit vt120's palette, hit-mask picture and planes (recipes_vt120.cpp).
void RegisterVt120Recipes(Forge& forge);
// Boss unit vt080's palette, hit-mask picture and planes (recipes_vt080.cpp).
void RegisterVt080Recipes(Forge& forge);
// Boss unit vt110's palette, hit-mask picture and planes (recipes_vt110.cpp).
void RegisterVt110Recipes(Forge& forge);
// Boss unit vt10b's palette, hit-mask picture and planes (recipes_vt10b.cpp).
void RegisterVt10bRecipes(Forge& forge);
// Boss unit vt140's palette, hit-mask picture and planes (recipes_vt140.cpp).
void RegisterVt140Recipes(Forge& forge);
// Boss unit vt130's palette, hit-mask picture and planes (recipes_vt130.cpp).
void RegisterVt130Recipes(Forge& forge);
// Boss unit vt150's palette, hit-mask picture and planes (recipes_vt150.cpp).
void RegisterVt150Recipes(Forge& forge);

// The common sprites: planes A, B and C, their hit-mask picture and the common palette (graphic.vt).
void RegisterCommonRecipes(Forge& forge);
// The route's planes of node pictures and its palette (recipes_route.cpp).
void RegisterRouteRecipes(Forge& forge);

} // namespace forge
