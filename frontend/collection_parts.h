// What the collection's page tasks share: the scene's sprite sets, its list, the backdrop and the common
// drawing of every page.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/key_repeat.h"
#include "runtime/game_frame.h"
#include "runtime/task_list.h"

class SpriteSet;

// The backdrop and the panel; the galleries move the panel out and back.
class CCollectionBg : public CTask {
public:
    bool Update() override;
    void Draw() override {}
    int32_t m_panelX = 104 << 16;
    int32_t m_panelY = 96 << 16;
    bool m_showPanel = true;
    // The pattern offsets at t ms (16.16, each within one pattern cell), for the tests.
    static void ScrollAt(uint32_t t, int32_t& x, int32_t& y);

private:
    CTimer m_timer;
};

namespace collection {

// The running collection's parts (null outside it).
TaskList* Tasks();
CCollectionBg* Backdrop();
const SpriteSet* Panel();
const SpriteSet* Tiles();
void SetNextScene(SceneFunction next);
// Back to the menu with the cursor on `position`.
void ReturnToMenu(int position);
// "COLLECTION" centred at the top.
void DrawHeading();
// A page's caption centred at (320, y).
void DrawCaption(const char* text, int y);
// The key repeat over one pair of directions: true when the held one of them moves this frame.
bool RepeatMove(CKeyRepeat& repeat, int pressedMask, int heldMask);

} // namespace collection

// The gallery pages (collection_galleries.cpp).
std::unique_ptr<CTask> NewGraphicGallery(int returnPosition);
std::unique_ptr<CTask> NewAttackGallery(int returnPosition);
