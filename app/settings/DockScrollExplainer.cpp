/*
 * Builds a fixed-width, window-modal dialog and hands the user's answer to two callbacks. The
 * constructor does all the work: it stacks the texts and buttons, then wires the signals, so
 * nothing is left to call but showing the dialog. Declining goes through the dialog's own
 * rejection, while continuing only runs its callback, which leaves closing the dialog to the code
 * that supplied it.
 */
#include "app/settings/DockScrollExplainer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model/ModelText.h"
#include "app/settings/SettingsForm.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

using ModelText::localized;

DockScrollExplainer::DockScrollExplainer(std::function<void()> onNotNow,
                                         std::function<void()> onContinue, QWidget* parent)
    : QDialog(parent), onNotNow_(std::move(onNotNow)), onContinue_(std::move(onContinue)) {
    setWindowModality(Qt::WindowModal);
    setFixedWidth(420);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(12);
    auto* symbol = new SymbolImage(QStringLiteral("computermouse.fill"), 34);
    stack->addWidget(symbol, 0, Qt::AlignLeft);
    QLabel* title =
        PlainText::label(localized("Let Quorvel see scrolling over the Dock"), nullptr, true);
    QFont titleFont = ViewStyle::headlineFont();
    // The scaling needs a font sized in points, since pointSizeF() is -1 for one sized in pixels.
    // A 13 point headline would become 16.25.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    stack->addWidget(title);
    stack->addWidget(PlainText::label(
        localized(
            "Quorvel reads only scroll-wheel and trackpad scrolling while the pointer is over "
            "the Dock. It never reads keys or typing, and nothing leaves your Mac."),
        nullptr, true));
    stack->addWidget(SettingsForm::secondary(localized(
        "macOS calls this permission Input Monitoring, and its prompt says the app can “receive "
        "keystrokes”. That’s macOS’s wording for the whole permission; Quorvel listens for "
        "scrolling only.")));
    QLabel* turnOff = SettingsForm::secondary(
        localized("You can turn it off any time in System Settings › Privacy & Security › Input "
                  "Monitoring, or here."));
    turnOff->setFont(ViewStyle::calloutFont());
    stack->addWidget(turnOff);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    // The stretch comes first and takes the spare width, which pushes both buttons to the far end.
    buttons->addStretch(1);
    auto* notNow = new QPushButton(PlainText::escapingMnemonics(localized("Not Now")));
    notNow->setObjectName(QStringLiteral("notNow"));
    auto* next = new QPushButton(PlainText::escapingMnemonics(localized("Continue")));
    next->setObjectName(QStringLiteral("continue"));
    next->setDefault(true);
    buttons->addWidget(notNow);
    buttons->addWidget(next);
    stack->addLayout(buttons);
    // Esc, the close button and "Not Now" all end in reject().
    connect(notNow, &QPushButton::clicked, this, &QDialog::reject);
    // Listening to the dialog's signal rather than to the button runs the callback for each way of
    // declining. Calling an empty std::function throws, hence the check.
    connect(this, &QDialog::rejected, this, [this] {
        if (onNotNow_) onNotNow_();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (onContinue_) onContinue_();
    });
}

}  // namespace quorvel
