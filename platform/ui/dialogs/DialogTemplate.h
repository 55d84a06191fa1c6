#pragma once

// Dialog templates: what a dialog window is built from. A template is a static table: the dialog's id,
// caption, style bits and rectangle, and its items in creation order (which is also their tab order and their
// stacking order), each with its id, kind, style bits, rectangle and text. Rectangles are in dialog units, so
// a layout keeps its proportions at any font: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height.
//
// The program's templates live in resources/dialogs and are registered at start-up; tests register their
// own. A template must outlive its registration (static tables do).

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

#include <span>
#include <string_view>

class QFont;

// The framework control class that stands for an item until a dialog binds its own member to it.
enum class DialogItemKind {
    Button,
    Edit,
    ComboBox,
    ListBox,
    ListView,
    UpDown,
    Static,
    ProgressBar,
    TreeView
};

// A rectangle in dialog units: left and top, width and height.
struct DialogUnitRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct DialogItemTemplate {
    int id = 0;
    DialogItemKind kind = DialogItemKind::Static;
    DWORD style = 0;
    DialogUnitRect rect;
    // UTF-8: a button's caption, an edit's contents, a static's text.
    std::string_view text;
};

struct DialogTemplate {
    int id = 0;
    // UTF-8.
    std::string_view caption;
    DWORD style = 0;
    // The client area; x and y place a modeless or child dialog in its parent.
    DialogUnitRect rect;
    std::span<const DialogItemTemplate> items;
};

// The size of one dialog unit's base at a font: the average width of the 52 Latin letters, rounded, and the
// font's height, in pixels.
struct DialogBaseUnits {
    int x = 1;
    int y = 1;

    static DialogBaseUnits Of(const QFont& font);
    // At the application's default font, which dialogs are built with.
    static DialogBaseUnits OfApplicationFont();

    // Dialog units to pixels, rounded to the nearest pixel.
    CRect ToPixels(const DialogUnitRect& rect) const;
};

// Makes the template findable by its id; a later registration with the same id replaces the earlier one.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// Forgets the template of that id, so that a window built from it cannot be made (for tests of that case).
void UnregisterDialogTemplate(int id);
// The template registered with that id; null when none was.
const DialogTemplate* FindDialogTemplate(int id);
