/*
 * Stacks a greeting, one row for each explanation and two buttons, all built once in the
 * constructor with the texts of that moment. It opens and closes no window itself: the buttons ask
 * for that through windows_, and a function that is empty there is skipped. Return and Enter join
 * the same path by clicking the "Get Started" button. The one thing changed in the model is the
 * mark that onboarding is done, set before any window is asked to close or open.
 */
#include "app/guide/WelcomeView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/guide/GuideFonts.h"
#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/views/PlainText.h"
#include "app/views/ProminentButton.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

using ModelText::localized;

constexpr int padding = 26;
constexpr int spacing = 18;
constexpr int headerSpacing = 14;
constexpr int iconSize = 64;
constexpr int rowSpacing = 12;
constexpr int symbolColumnWidth = 32;
constexpr int textSpacing = 3;

// The application's own icon; the menu bar's symbol while none is set.
QLabel* applicationIcon() {
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = SymbolIcons::icon(QStringLiteral("dock.rectangle"));
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("welcomeIcon"));
    image->setFixedSize(iconSize, iconSize);
    image->setPixmap(icon.pixmap(iconSize, iconSize));
    // An icon may answer with a pixmap smaller than asked for, as it does not enlarge one; scaling
    // the contents fills the 64 by 64 square all the same.
    image->setScaledContents(true);
    return image;
}

// The colour is worked out from the label's own palette as it is made. Row texts ask for wrapping,
// the subtitle stays on one line.
QLabel* secondaryText(const QString& text, bool wrap) {
    QLabel* label = PlainText::label(text, nullptr, wrap);
    ViewStyle::setTextColour(label, ViewStyle::secondary(label->palette()));
    return label;
}

// A symbol in the accent colour, centred in a column of the given width.
SymbolImage* tintedSymbol(const QString& symbol, int size, int width) {
    auto* image = new SymbolImage(symbol, size);
    image->setObjectName(QStringLiteral("welcomeRowSymbol"));
    image->setTint(ViewStyle::accent(image->palette()));
    // The larger value wins: a symbol of 20 gets the full 32, so that the titles of all such rows
    // start at the same place, while one of 40 widens its column instead of being cut.
    image->setFixedWidth(qMax(width, size));
    return image;
}

// The rows share their object names, so a search by name finds one widget for each row and their
// order tells them apart.
QWidget* explanationRow(const WelcomeView::Row& row) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("welcomeRow"));
    // Read out as one element: the title, then the text.
    widget->setAccessibleName(row.title);
    widget->setAccessibleDescription(row.text);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowSpacing);

    // Aligned to the top so that the symbol stays beside the title; centred, it would slide down
    // as the text wraps to more lines.
    layout->addWidget(tintedSymbol(row.symbol, GuideFonts::symbolSize(GuideFonts::title2Font()),
                                   symbolColumnWidth),
                      0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    QLabel* title = PlainText::label(row.title);
    title->setObjectName(QStringLiteral("welcomeRowTitle"));
    title->setFont(ViewStyle::headlineFont());
    texts->addWidget(title);
    QLabel* text = secondaryText(row.text, true);
    text->setObjectName(QStringLiteral("welcomeRowText"));
    texts->addWidget(text);
    // The texts take the width the fixed symbol column leaves, and the wrapped text breaks its
    // lines to that.
    layout->addLayout(texts, 1);
    return widget;
}

}  // namespace

// The constructor shows the rows in this order. Adjacent literals are joined into one string
// before localized() gets it, so the space at the end of a piece belongs to the text.
std::vector<WelcomeView::Row> WelcomeView::rows() {
    return {
        {QStringLiteral("plus.square.on.square"), localized("Save your Dock as a profile"),
         localized("Set up the Dock for work, school or watching shows, then save it: apps, "
                   "folders, size, magnification, position, auto-hide and recent apps.")},
        {QStringLiteral("menubar.rectangle"), localized("Switch from the menu bar"),
         localized("Click the Quorvel icon at the top right of the screen and choose a profile. "
                   "The Dock restarts with it in a moment.")},
        {QStringLiteral("arrow.counterclockwise"), localized("Your original Dock is kept"),
         localized("Before the first switch, Quorvel backs up your Dock settings. Restore "
                   "Original Dock brings them back anytime. Nothing leaves this Mac.")},
    };
}

// The model is held by reference and must outlive the view. The two buttons start without a parent
// and become children of the view when their layout is added to its own.
WelcomeView::WelcomeView(AppModel& model, WindowCommands windows, QWidget* parent)
    : QWidget(parent),
      model_(model),
      windows_(std::move(windows)),
      help_(new QPushButton(localized("Help"))),
      getStarted_(new ProminentButton(localized("Get Started"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(headerSpacing);
    header->addWidget(applicationIcon(), 0, Qt::AlignVCenter);
    auto* greeting = new QVBoxLayout;
    greeting->setSpacing(textSpacing);
    QLabel* title = PlainText::label(localized("Welcome to Quorvel"));
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setFont(GuideFonts::titleFont());
    greeting->addWidget(title);
    QLabel* subtitle =
        secondaryText(localized("Save your Dock as profiles and switch in one click"), false);
    subtitle->setObjectName(QStringLiteral("welcomeSubtitle"));
    greeting->addWidget(subtitle);
    header->addLayout(greeting, 1);
    layout->addLayout(header);

    for (const Row& row : rows()) layout->addWidget(explanationRow(row));

    help_->setObjectName(QStringLiteral("welcomeHelp"));
    getStarted_->setObjectName(QStringLiteral("welcomeGetStarted"));
    // On its own this makes Return press the button only inside a dialog; in this plain widget the
    // shortcuts below do that part.
    getStarted_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help_);
    buttons->addStretch(1);
    buttons->addWidget(getStarted_);
    layout->addLayout(buttons);
    // Spare height gathers under the buttons instead of pulling the rows apart.
    layout->addStretch(1);

    connect(help_, &QPushButton::clicked, this, &WelcomeView::showHelp);
    connect(getStarted_, &QPushButton::clicked, this, &WelcomeView::getStarted);
    // Return chooses "Get Started" wherever the focus is in the window, as a default button
    // does in a dialog.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the number pad's Enter are different keys to Qt, so each gets a shortcut of
        // its own, owned by the view.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Going through click() keeps one way into getStarted() and has no effect while the button
        // is disabled.
        connect(shortcut, &QShortcut::activated, getStarted_, &QPushButton::click);
    }
}

void WelcomeView::getStarted() {
    // A second call finds the mark already set, and editSettings() then neither announces nor
    // saves.
    model_.editSettings([](AppSettings& settings) { settings.onboardingDone = true; });
    // The function must leave this view alive until it returns, since windows_ is read again right
    // after.
    if (windows_.close) windows_.close(QString::fromLatin1(windowID));
    if (windows_.open) windows_.open(QStringLiteral("main"));
}

// Leaves the settings alone, so asking for help does not count as finishing the welcome.
void WelcomeView::showHelp() {
    if (windows_.open) windows_.open(QStringLiteral("help"));
}

}  // namespace quorvel
