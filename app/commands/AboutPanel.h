#pragma once

#include <QDialog>

class QLabel;

namespace quorvel {

// The standard About panel: the application's icon, name and version, and the credits: what
// Quorvel does and where to ask questions, in small secondary text. One panel for the process;
// showing it again brings the same panel forward.
class AboutPanel : public QDialog {
    Q_OBJECT

public:
    // The panel, made on first use.
    static AboutPanel& shared();

    explicit AboutPanel(QWidget* parent = nullptr);

    // The two credit lines, the second ending with the maker's support address.
    static QString credits(const QString& supportAddress);
    // The address behind the configured support mail link.
    static QString supportAddress();

    QLabel* creditsLabel() const { return credits_; }

private:
    QLabel* credits_;
};

// Makes the application an ordinary one, shows the About panel and activates the application.
void showAboutPanel();

}  // namespace quorvel
