#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "app/panel/MenuPanel.h"

namespace quorvel {

// The frameless pop-up that holds the menu panel, shown at the tray icon. A click outside
// closes it, as does any button of the panel that opens a window or an alert.
class PanelWindow : public QWidget {
    Q_OBJECT

public:
    PanelWindow(AppModel& model, MenuPanel::Actions actions, QWidget* parent = nullptr);

    MenuPanel& panel() const { return *panel_; }

    // Shows below `anchor` (global coordinates), or above it in the lower half of its screen,
    // kept on that screen; at the pointer when `anchor` is empty.
    void showAt(const QRect& anchor);
    // The work of an opening done ahead, while it is closed, in two steps that each fit in a
    // turn of the event loop: the content follows the model and is laid out for the primary
    // screen with the rows in sight made; then it is drawn once off screen, so that the fonts
    // and symbols it shows are ready.
    void prepare();
    void prepaint();
    // Closes it on the application's own account (a button of the panel, the tray icon).
    void dismiss();
    // Whether a click outside closed it in the last moment: the click on the tray icon that
    // closed it must not open it again at once.
    bool closedJustNow() const;

    // Where the window goes for an anchor on a screen of `screen` (available area).
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& screen);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes the window to its content; `invalidate` when the content changed since the last
    // layout, never from inside a layout request.
    void fit(bool invalidate);
    int contentHeight() const;
    // Leaves the profile rows the room that the rest of the panel leaves on a screen of
    // `available` height; more rows scroll.
    // `changedElsewhere`: the panel changed outside the rows since the layouts last settled.
    void fitRows(int available, bool changedElsewhere);
    // Fits the rows to the screen of `anchor_` and places the window there.
    void placeOnScreen(bool changedElsewhere);

    AppModel& model_;
    MenuPanel* panel_;
    QRect anchor_;             // of the last opening
    int toldRowsHeight_ = -1;  // the rows' hint the layouts above them were last told of
    QElapsedTimer sinceClosedOutside_;
    bool dismissing_ = false;
};

}  // namespace quorvel
