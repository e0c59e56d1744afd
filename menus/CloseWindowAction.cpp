#include "menus/CloseWindowAction.h"

#include "menus/CloseGuard.h"
#include "menus/WindowRoles.h"

namespace quorvel {

const CloseWindowAction& CloseWindowAction::performClose() {
    static const CloseWindowAction preset([] {
        if (QWidget* key = WindowRoles::keyWindow()) WindowRoles::performClose(key);
    });
    return preset;
}

const CloseWindowAction& CloseWindowAction::guarded() {
    // Following activations from here on lets the guard find the main window later.
    static const CloseWindowAction preset =
        (WindowRoles::track(), CloseWindowAction([] { CloseGuard::shared().closeKeyWindow(); }));
    return preset;
}

}  // namespace quorvel
