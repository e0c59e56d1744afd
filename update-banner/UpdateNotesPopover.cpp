/*
 * Builds a popup for one offer, fits it to the length of the notes and leads its buttons and keys
 * to closing, installing or opening the page. popUp() is the way to show it, since the notes'
 * height is worked out there before the window appears. The popup deletes itself on closing, which
 * shapes how the install action is run.
 */
#include "update-banner/UpdateNotesPopover.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "menus/PackageLocalization.h"
#include "update-banner/UpdateBannerView.h"

namespace quorvel {

namespace {

constexpr int popoverWidth = 380;
constexpr int margin = 14;
// Longer notes scroll inside this height.
constexpr int notesMaxHeight = 320;

}  // namespace

UpdateNotesPopover::UpdateNotesPopover(const UpdateBannerOffer& offer, PackageLocalization& texts,
                                       std::function<void()> install, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      installAction_(std::move(install)),
      notes_(new QTextEdit(this)),
      close_(new QPushButton(texts.localized(QStringLiteral("Close")), this)),
      install_(new QPushButton(UpdateBannerView::installTitle(offer.stage, texts), this)) {
    setObjectName(QStringLiteral("UpdateBannerNotes"));
    // Whoever keeps a pointer to the popover needs a guarded one, as the bar does with its
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(popoverWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(10);

    auto* title = new QLabel(
        texts.localized(QStringLiteral("What’s New in %@ %@"), {offer.appName, offer.version}),
        this);
    title->setTextFormat(Qt::PlainText);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);

    // Plain text only: nothing in the notes is read as markup or loads a resource.
    notes_->setReadOnly(true);
    notes_->setAcceptRichText(false);
    notes_->setPlainText(offer.notes);
    notes_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    notes_->setFrameShape(QFrame::NoFrame);
    column->addWidget(notes_);

    auto* row = new QHBoxLayout;
    if (offer.notesURL) {
        open_ = new QPushButton(texts.localized(QStringLiteral("Open Release Notes")), this);
        open_->setFlat(true);
        open_->setCursor(Qt::PointingHandCursor);
        open_->setStyleSheet(QStringLiteral("color: palette(link);"));
        // Copied for the click handler, because the offer is a reference that need not outlive the
        // constructor.
        const QUrl page = *offer.notesURL;
        connect(open_, &QPushButton::clicked, this, [page] { UpdateBannerView::openPage(page); });
        row->addWidget(open_);
    }
    row->addStretch(1);
    close_->setAutoDefault(false);
    install_->setAutoDefault(false);
    row->addWidget(close_);
    row->addWidget(install_);
    column->addLayout(row);

    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(install_, &QPushButton::clicked, this, [this] {
        // close() schedules this object's deletion. The local copy keeps the action alive whatever
        // happens to the popover while it runs, and the popup is already gone from the screen by
        // then. An empty action is skipped.
        std::function<void()> action = installAction_;
        close();
        if (action) action();
    });
}

// The height of wrapped text depends on its width, so the width is set first. If the viewport has
// none yet, the column's inner width is used: 380 - 2 * 14 = 352.
void UpdateNotesPopover::fitNotes() {
    notes_->document()->setTextWidth(notes_->viewport()->width() > 0 ? notes_->viewport()->width()
                                                                     : popoverWidth - 2 * margin);
    // The cast drops the fraction, which the extra 2 makes up for: a text height of 118.6 without
    // a frame gives 120.
    const int content =
        static_cast<int>(notes_->document()->size().height()) + 2 * notes_->frameWidth() + 2;
    notes_->setFixedHeight(std::min(notesMaxHeight, content));
}

// The order matters: adjustSize() builds on the notes' fixed height, and moving before show() lets
// the popup appear in its final place. Without an anchor the position is left alone.
void UpdateNotesPopover::popUp(const QWidget* anchor) {
    fitNotes();
    adjustSize();
    if (anchor) move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

void UpdateNotesPopover::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    install_->setFocus();
}

// Receives the keys that the focused child leaves unhandled. Both cases use click(), so keyboard
// and mouse share the handlers connected in the constructor.
void UpdateNotesPopover::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close_->click();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            install_->click();
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

}  // namespace quorvel
