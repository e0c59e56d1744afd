#pragma once

#include <QDialog>
#include <functional>

namespace quorvel {

// Explains what listening to scrolling over the Dock means before the permission is asked for.
// "Not Now" is the cancel button (Esc), "Continue" the default (Return).
class DockScrollExplainer : public QDialog {
    Q_OBJECT

public:
    DockScrollExplainer(std::function<void()> onNotNow, std::function<void()> onContinue,
                        QWidget* parent = nullptr);

private:
    std::function<void()> onNotNow_;
    std::function<void()> onContinue_;
};

}  // namespace quorvel
