/*
 * Builds the board's cursor and group preview under a given root, and the focus ring under the
 * engine's persistent root, setting only their look and links.
 */
#include "content/InputContent.h"

#include "board/BoardCursor.h"
#include "board/GroupPreview.h"
#include "content/UiKit.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/FocusRing.h"

namespace wp {

void BuildBoardInput(Element& root) {
    Element& layer = ui::Stretched(root, "BoardInput");
    GroupPreview& preview = layer.AddComponent<GroupPreview>();
    preview.color = ui::kInk;
    preview.thickness = 10;
    Element& points = ui::Label(layer, "PreviewPoints",
                                {.text = "+0",
                                 .fontSize = 64,
                                 .size = {420, 80},
                                 .color = Color::White(),
                                 .outline = 6,
                                 .outlineColor = ui::kOutline});
    points.SetActive(false);
    // A plain pointer to a label in the same layer: the label has to last as long as the preview
    // uses it.
    preview.points = &points;
    BoardCursor& cursor = layer.CreateChild("Cursor").AddComponent<BoardCursor>();
    cursor.color = Color::Rgb(0xffb020);
}

void BuildFocusRing(Engine& engine) {
    // Nothing here checks for an existing ring, so a second call on the same engine adds another
    // layer.
    Element& layer = engine.PersistentRoot().CreateChild("FocusRing");
    FocusRing& ring = layer.AddComponent<FocusRing>();
    ring.color = Color::Rgb(0xffb020);
}

}  // namespace wp
