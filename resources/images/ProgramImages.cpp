/*
 * Builds every image the viewer registers by id and hands each result to the platform's cursor,
 * bitmap or icon registry. Cursor ids come from a table that gives each mouse mode's first id,
 * plus the fixed ids for the plain arrow and the two label cursors. Bitmap ids come from a table
 * of menu pictures, and icon ids from BarIconIds.
 */
#include "resources/images/ProgramImages.h"

#include "platform/core/IconResources.h"
#include "platform/ui/BitmapResources.h"
#include "platform/ui/CursorResources.h"
#include "resources/images/BarIcons.h"
#include "resources/images/MenuBitmaps.h"
#include "resources/images/ProgramCursors.h"
#include "resources/images/ProgramIcon.h"

#include <array>

namespace {

using programimages::CursorPicture;
using programimages::MenuPicture;

// The first cursor id of each mode's four: no key, Shift, Ctrl, Shift and Ctrl.
struct ModeCursors {
    int firstId;
    CursorPicture picture;
};

// The first ids step by 5 while each mode uses only 4 ids, so the id just after each mode's four
// is not registered here. Pan, for example, has 707 to 710.
constexpr std::array<ModeCursors, 5> kModeCursors{{
    {702, CursorPicture::Select},
    {707, CursorPicture::Pan},
    {712, CursorPicture::ZoomIn},
    {717, CursorPicture::ZoomOut},
    {722, CursorPicture::Measure},
}};

struct MenuBitmap {
    int id;
    MenuPicture picture;
};

constexpr std::array<MenuBitmap, 5> kMenuBitmaps{{
    {801, MenuPicture::Select},
    {802, MenuPicture::Pan},
    {803, MenuPicture::ZoomIn},
    {804, MenuPicture::ZoomOut},
    {805, MenuPicture::Measure},
}};

// Draws the cursor and registers its image together with the hot spot that the drawing returned,
// so the hot spot always matches the picture.
void RegisterCursor(int id, CursorPicture picture, bool shift, bool ctrl) {
    const programimages::CursorImage cursor = programimages::DrawCursor(picture, shift, ctrl);
    RegisterCursorResource(id, cursor.image, cursor.hotSpot);
}

} // namespace

void RegisterProgramImages() {
    RegisterCursor(701, CursorPicture::Arrow, false, false);
    for (const ModeCursors& mode : kModeCursors) {
        // The offsets +0 to +3 follow the key order given in ModeCursors' comment: no key, Shift,
        // Ctrl, then both.
        RegisterCursor(mode.firstId, mode.picture, false, false);
        RegisterCursor(mode.firstId + 1, mode.picture, true, false);
        RegisterCursor(mode.firstId + 2, mode.picture, false, true);
        RegisterCursor(mode.firstId + 3, mode.picture, true, true);
    }
    // Dragging a label and adding one look the same whatever keys are held.
    RegisterCursor(726, CursorPicture::LabelDrag, false, false);
    RegisterCursor(727, CursorPicture::AddLabel, false, false);
    for (const MenuBitmap& bitmap : kMenuBitmaps)
        RegisterBitmapResource(bitmap.id, programimages::DrawMenuBitmap(bitmap.picture));
    for (const int id : programimages::BarIconIds())
        RegisterIconResource(id, programimages::DrawBarIcon(id));
    RegisterIconResource(programimages::kProgramIconId, programimages::DrawProgramIcon());
}
