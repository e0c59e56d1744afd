/*
 * Builds a fixed-width dialog from the application's icon, name and version, and brings it forward
 * on request. The texts are read once, in the constructor, so the application's properties must be
 * set before the panel is made; later changes to them don't appear.
 */
#include "app/commands/AboutPanel.h"

#include <QApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "app/model/ModelText.h"
#include "app/shell/ActivationState.h"
#include "app/views/Configuration.h"
#include "app/views/PlainText.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

constexpr int iconSize = 64;
constexpr int panelWidth = 300;

}  // namespace

QString AboutPanel::credits(const QString& supportAddress) {
    const QString questions =
        ModelText::localized("Your profiles stay on this Mac. Questions: %@", supportAddress);
    return ModelText::localized("Save your Dock as profiles and switch in one click") +
           QLatin1Char('\n') + questions;
}

// In a mailto link the address is the URL's path, so the scheme and any query, such as a subject,
// are left out.
QString AboutPanel::supportAddress() {
    return supportMailURL().path();
}

AboutPanel::AboutPanel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutPanel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Closing must only hide the panel, because showAboutPanel() may be given the same object
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QString name = QApplication::applicationDisplayName().isEmpty()
                             ? QStringLiteral("Quorvel")
                             : QApplication::applicationDisplayName();
    setWindowTitle(ModelText::localized("About Quorvel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);

    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = PlainText::label(name, this);
    title->setObjectName(QStringLiteral("name"));
    title->setFont(ViewStyle::headlineFont());
    layout->addWidget(title, 0, Qt::AlignHCenter);

    // The version compiled into the build stands in when the application has set none.
    const QString versionNumber = QApplication::applicationVersion().isEmpty()
                                      ? QStringLiteral(QUORVEL_VERSION)
                                      : QApplication::applicationVersion();
    auto* version = PlainText::label(ModelText::localized("Version %@", versionNumber), this);
    version->setObjectName(QStringLiteral("version"));
    version->setFont(ViewStyle::captionFont());
    layout->addWidget(version, 0, Qt::AlignHCenter);

    credits_ = PlainText::label(credits(supportAddress()), this, true);
    credits_->setObjectName(QStringLiteral("credits"));
    credits_->setAlignment(Qt::AlignHCenter);
    credits_->setFont(ViewStyle::captionFont());
    ViewStyle::setTextColour(credits_, ViewStyle::secondary(palette()));
    layout->addSpacing(6);
    layout->addWidget(credits_);
    // Only the width is fixed; the layout still decides the height.
    setFixedWidth(panelWidth);
}

// The policy is changed before the window is shown, and the application is activated last, when
// there is a window to bring forward. For a panel that is already open show() changes nothing, so
// raise() and activateWindow() do the work.
void showAboutPanel(AboutPanel& panel, ActivationState& activation) {
    activation.setPolicy(ActivationPolicy::regular);
    panel.show();
    panel.raise();
    panel.activateWindow();
    activation.activate();
}

}  // namespace quorvel
