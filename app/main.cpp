// The program's entry: the SDL backend, then the application frame. The program takes no options.
#include <cstdio>
#include <memory>

#include "frontend/opening_scene.h"
#include "frontend/shadow_text.h"
#include "frontend/surface_text.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text.h"
#include "runtime/game_frame.h"
#include "runtime/root_scene.h"
#include "runtime/system_data.h"

// Setup order matters: the backend is published before the text rasters are made and before the
// frame is built.
int main() {
    std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend();
    if (!backend) {
        std::fprintf(stderr, "tessera-rush: the SDL backend could not start\n");
        return 1;
    }
    platform::SetBackend(backend.get());
    SetJapaneseFontProbe(platform::HasJapaneseFont);
    SetSurfaceTextRaster(platform::CreateTextRaster());
    SetShadowTextRaster(platform::CreateTextRaster());
    SetRootFirstScene(OpeningScene);
    int code = 0;
    {
        // The inner block ends the frame's life while the backend and the surface text raster are
        // still set.
        CGameFrame frame;
        code = frame.Run();
    }
    SetSurfaceTextRaster(nullptr);
    // The pointer is cleared while the backend object is still alive; the unique_ptr destroys it
    // as main returns.
    platform::SetBackend(nullptr);
    return code;
}
