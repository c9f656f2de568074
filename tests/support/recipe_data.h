// A data directory forged from a few of the forge's recipe modules: made on first use, once per name in a
// test program, and removed when the program ends. Tests that need only some entries (a unit's art, the
// stages) use one instead of forging the whole data directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace testing_support {

using RecipeModule = void (*)(forge::Forge&);

// The directory named `name` with the entries of `modules`; empty when it could not be made.
inline const std::filesystem::path& RecipeDataDir(const std::string& name,
                                                  std::initializer_list<RecipeModule> modules) {
    struct Dir {
        std::filesystem::path path;
        Dir(const std::string& name, const std::vector<RecipeModule>& modules) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / ("tr-" + name + "-XXXXXX")).string();
            if (!mkdtemp(pattern.data())) {
                return;
            }
            path = pattern;
            forge::Forge f;
            for (RecipeModule module : modules) {
                module(f);
            }
            f.Build(path);
        }
        ~Dir() {
            std::error_code ignored;
            if (!path.empty()) {
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static std::map<std::string, std::unique_ptr<Dir>> dirs;
    std::unique_ptr<Dir>& dir = dirs[name];
    if (!dir) {
        dir = std::make_unique<Dir>(name, std::vector<RecipeModule>(modules));
    }
    return dir->path;
}

} // namespace testing_support
