/*
 * Keeps the ordered list of registering functions and runs each one on the forge it is given, so
 * that a single call to RegisterRecipes fills it.
 */
#include "tools/forge/recipes.h"

#include "frontend/inst_scene.h"

namespace forge {

const std::vector<RecipeModule>& RecipeModules() {
    // Built on the first call and shared by later ones, so the returned reference stays valid for
    // callers that keep it.
    static const std::vector<RecipeModule> modules = {
        // clang-format off
        RegisterStageRecipes,
        RegisterCommonRecipes,
        RegisterOpeningRecipes,
        RegisterSoundRecipes,
        RegisterTitleRecipes,
        RegisterRouteRecipes,
        RegisterMissionRecipes,
        RegisterPanelRecipes,
        RegisterVt010Recipes,
        RegisterFrontend3Recipes,
        RegisterInstRecipes,
        RegisterVt020Recipes,
        RegisterVt030Recipes,
        RegisterVt040Recipes,
        RegisterVt050Recipes,
        RegisterVt070Recipes,
        RegisterVt090Recipes,
        RegisterVt100Recipes,
        RegisterVt120Recipes,
        RegisterVt140Recipes,
        RegisterVt080Recipes,
        RegisterVt110Recipes,
        RegisterVt10bRecipes,
        RegisterVt060Recipes,
        RegisterVt130Recipes,
        RegisterVt150Recipes,
        // clang-format on
    };
    return modules;
}

void RegisterRecipes(Forge& forge) {
    // The modules run in list order on the same forge, so each one sees what those before it
    // registered.
    for (RecipeModule module : RecipeModules()) {
        module(forge);
    }
    // The instructions demo records a player's input into its file when there is none.
    forge.SavedByGame(INST_LOG_FILE);
}

} // namespace forge
