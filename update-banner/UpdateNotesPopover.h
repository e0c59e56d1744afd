#pragma once

#include <QFrame>
#include <QUrl>
#include <functional>
#include <optional>

#include "update-banner/UpdateBannerOffer.h"

class QPushButton;
class QTextEdit;

namespace quorvel {

class PackageLocalization;

// The release notes of an offer in a popover under the "What's New" button: a title, the notes
// as plain text in a scroll view, "Open Release Notes" when the offer has a page, "Close" (Esc)
// and the install button (Return).
class UpdateNotesPopover : public QFrame {
    Q_OBJECT

public:
    UpdateNotesPopover(const UpdateBannerOffer& offer, PackageLocalization& texts,
                       std::function<void()> install, QWidget* parent);

    // Opens below the anchor, its left edge at the anchor's.
    void popUp(const QWidget* anchor);

    QPushButton* openButton() const { return open_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* installButton() const { return install_; }
    QTextEdit* notesView() const { return notes_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitNotes();

    std::function<void()> installAction_;
    QTextEdit* notes_;
    QPushButton* open_ = nullptr;
    QPushButton* close_;
    QPushButton* install_;
};

}  // namespace quorvel
