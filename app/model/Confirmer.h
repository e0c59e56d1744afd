#pragma once

#include <QString>

namespace quorvel {

// Asks the user to confirm an action in a modal warning alert with the given button and Cancel.
class Confirmer {
public:
    virtual ~Confirmer() = default;
    // True exactly when the user chose `button`; any other way of closing the alert is false.
    virtual bool confirm(const QString& title, const QString& message, const QString& button) = 0;
};

}  // namespace quorvel
