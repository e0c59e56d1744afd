#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QWindow;

namespace quorvel {

// The application's top-level windows front to back. Qt knows no stacking order, so the order
// is that of activation: the window activated last is in front; windows never activated follow
// in the order Qt lists them.
class WindowActivationOrder : public QObject {
    Q_OBJECT

public:
    explicit WindowActivationOrder(QObject* parent = nullptr);

    QList<QWidget*> frontToBack() const;
    // The front-most window among `windows` for which `test` holds, or none.
    QWidget* frontMost(const std::function<bool(const QWidget*)>& test) const;

    // Puts a window in front, as if it had just been activated.
    void activated(QWidget* window);

private:
    void focusChanged(QWindow* window);

    QList<QPointer<QWidget>> recent_;
};

}  // namespace quorvel
