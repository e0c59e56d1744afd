/*
 * Turns a Dock edge into its localized name.
 */
#include "app/views/DockPositionTitle.h"

#include "app/model/ModelText.h"

namespace quorvel {

QString title(DockPosition position) {
    switch (position) {
        case DockPosition::bottom:
            return ModelText::localized("Bottom");
        case DockPosition::left:
            return ModelText::localized("Left");
        case DockPosition::right:
            return ModelText::localized("Right");
    }
    // The switch has no default, so a compiler can warn about an unhandled enumerator; a value
    // outside the enumeration ends here.
    return ModelText::localized("Bottom");
}

}  // namespace quorvel
