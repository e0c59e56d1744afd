#pragma once

#include <QDialog>

class QLabel;

namespace quorvel {

class ActivationState;

// The standard About panel: the application's icon, name and version, and the credits: what
// Quorvel does and where to ask questions, in small secondary text. The application keeps one
// panel and shows that one again, so a second request brings the same panel forward.
class AboutPanel : public QDialog {
    Q_OBJECT

public:
    explicit AboutPanel(QWidget* parent = nullptr);

    // The two credit lines, the second ending with the maker's support address.
    static QString credits(const QString& supportAddress);
    // The address behind the configured support mail link.
    static QString supportAddress();

    QLabel* creditsLabel() const { return credits_; }

private:
    QLabel* credits_;
};

// Makes the application an ordinary one, shows `panel` and activates the application.
void showAboutPanel(AboutPanel& panel, ActivationState& activation);

}  // namespace quorvel
