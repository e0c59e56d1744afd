#pragma once

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "update-banner/UpdateBannerTypes.h"

class QHBoxLayout;
class QPushButton;

namespace quorvel {

class PackageLocalization;
class UpdateBanner;
class UpdateBannerHeadline;
class UpdateNotesPopover;

// The update bar: an icon, a headline that fits the width, and the buttons of the offer ("What's
// New", "Skip This Version", "Later", "Install"), each with a Ctrl+Alt+Meta shortcut. It follows
// the banner's offer and is empty without one. The bar knows nothing of windows; the host
// places it.
class UpdateBannerView : public QWidget {
    Q_OBJECT

public:
    explicit UpdateBannerView(UpdateBanner& banner, QWidget* parent = nullptr);

    UpdateBannerHeadline* headline() const { return headline_; }
    // The button of an action, or none when the offer has no such button.
    QPushButton* button(UpdateBannerAction action) const { return buttons_.value(action); }
    // The release-notes popover while it is open.
    UpdateNotesPopover* popover() const;
    bool showNotes() const;

    // "Restart to Update" while installing, else "Install".
    static QString installTitle(UpdateBannerStage stage, PackageLocalization& texts);
    // Opens a release-notes page in the browser; only http and https addresses are opened.
    static bool openPage(const QUrl& page);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void whatsNew();
    QPushButton* makeButton(UpdateBannerAction action);

    UpdateBanner& banner_;
    QHBoxLayout* row_;
    UpdateBannerHeadline* headline_;
    QHash<UpdateBannerAction, QPushButton*> buttons_;
    QPointer<UpdateNotesPopover> popover_;
};

}  // namespace quorvel
