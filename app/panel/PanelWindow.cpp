#include "app/panel/PanelWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/panel/PanelProfileRows.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int gap = 4;
constexpr qint64 reopenGuardMs = 250;
}  // namespace

PanelWindow::PanelWindow(AppModel& model, MenuPanel::Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), model_(model) {
    setObjectName(QStringLiteral("menuPanelWindow"));
    setAccessibleName(QStringLiteral("Quorvel"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // paintEvent covers every pixel; the background fill before it would be drawn over.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new MenuPanel(model, std::move(actions), this);
    layout->addWidget(panel_);
    connect(panel_, &MenuPanel::dismissRequested, this, &PanelWindow::dismiss);
    // Content that comes while the panel shows (a message, an offer) takes its room from the
    // rows, so that the panel stays on its screen.
    connect(panel_, &MenuPanel::contentChanged, this, [this] {
        if (isVisible()) {
            placeOnScreen(true);
        } else {
            fit(true);
        }
    });
    fit(true);
}

bool PanelWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A text that wraps onto another line reaches the window's layout only by way of the
    // layouts around it, one request after the other; the height follows the last one. The
    // layout was just brought up to date: invalidating it here would post the next request and
    // keep the window laying itself out for as long as it shows.
    if (event->type() == QEvent::LayoutRequest) fit(false);
    return handled;
}

void PanelWindow::fit(bool invalidate) {
    QLayout* box = layout();
    if (invalidate) box->invalidate();
    setFixedSize(MenuPanel::panelWidth, contentHeight());
}

int PanelWindow::contentHeight() const {
    const QLayout* box = layout();
    return box->hasHeightForWidth() ? box->totalHeightForWidth(MenuPanel::panelWidth)
                                    : box->totalSizeHint().height();
}

QPoint PanelWindow::placement(const QRect& anchor, const QSize& size, const QRect& screen) {
    QPoint at;
    at.setX(anchor.center().x() - size.width() / 2);
    if (anchor.center().y() <= screen.center().y()) {
        at.setY(anchor.bottom() + 1 + gap);
    } else {
        at.setY(anchor.top() - gap - size.height());
    }
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return at;
}

void PanelWindow::showAt(const QRect& anchor) {
    anchor_ = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor;
    // The panel reads the Dock when it shows, which may change its height; fit first. This is
    // the one refresh of an opening: the panel's content follows the model from here on.
    model_.refreshFromSystem();
    panel_->refresh();
    placeOnScreen(false);
    show();
    raise();
    activateWindow();
}

void PanelWindow::placeOnScreen(bool changedElsewhere) {
    const QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        fit(true);
        return;
    }
    const QRect room = screen->availableGeometry();
    fitRows(room.height(), changedElsewhere);
    move(placement(anchor_, size(), room));
}

void PanelWindow::fitRows(int available, bool changedElsewhere) {
    PanelProfileRows& rows = panel_->profileRows();
    if (rows.isHidden()) {
        fit(true);
        return;
    }
    // Each layout between the rows and this window keeps the size hint it saw last and hears of
    // a new one by a request posted to the next, a turn later. When the rows' hint is not the
    // one the layouts were last told of, or the panel changed elsewhere, they are told here, so
    // that the height is right before the window is placed rather than after it shows. An
    // opening with nothing changed tells none of them: that would lay out every text again.
    const int rowsHeight = rows.sizeHint().height();
    if (changedElsewhere || rowsHeight != toldRowsHeight_) {
        for (QWidget* widget = &rows; widget != this; widget = widget->parentWidget()) {
            widget->updateGeometry();
        }
        toldRowsHeight_ = rowsHeight;
    }
    layout()->invalidate();
    const int others = contentHeight() - rowsHeight;
    rows.setRoom(available - others);
    // The rows take a fixed height in a column, so the rest keeps its height; the layouts hear
    // of the rows' new hint by their requests and come to the same.
    setFixedSize(MenuPanel::panelWidth, others + rows.sizeHint().height());
}

void PanelWindow::prepare() {
    if (isVisible()) return;
    panel_->refresh();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        fitRows(screen->availableGeometry().height(), true);
    }
    layout()->activate();
}

void PanelWindow::prepaint() {
    if (isVisible()) return;
    const qreal ratio = devicePixelRatioF();
    QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    render(&picture);
}

void PanelWindow::dismiss() {
    dismissing_ = true;
    hide();
    dismissing_ = false;
}

bool PanelWindow::closedJustNow() const {
    return sinceClosedOutside_.isValid() && sinceClosedOutside_.elapsed() < reopenGuardMs;
}

void PanelWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (dismissing_) {
        sinceClosedOutside_.invalidate();
    } else {
        sinceClosedOutside_.start();
    }
}

void PanelWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    painter.fillRect(event->rect(), background);
    // The faint frame mixed with the background ahead: four plain fills, where a translucent
    // outline is blended row by row down the window's whole height at every opening.
    const QColor ink = ViewStyle::primary(palette());
    constexpr qreal frame = 0.2;
    const QColor edge =
        QColor::fromRgbF(float(background.redF() * (1 - frame) + ink.redF() * frame),
                         float(background.greenF() * (1 - frame) + ink.greenF() * frame),
                         float(background.blueF() * (1 - frame) + ink.blueF() * frame));
    const QRect all = rect();
    painter.fillRect(QRect(all.left(), all.top(), all.width(), 1), edge);
    painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), edge);
    painter.fillRect(QRect(all.left(), all.top(), 1, all.height()), edge);
    painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), edge);
}

}  // namespace quorvel
