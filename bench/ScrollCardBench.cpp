// From a wheel notch over the Dock to the card on screen: the time from the tap reading the X
// event to the card's first paint, next to a bare Qt frameless window's show() to its first
// paint, in the same run. Needs an X server and xdotool (run under
// `xvfb-run -a -s "-screen 0 1280x800x24"`); the Dock is never restarted. Not a test.

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/model/AppModel.h"
#include "app/scroll/DockScrollCard.h"
#include "app/scroll/DockScrollCardWindow.h"
#include "app/scroll/DockScrollController.h"
#include "app/scroll/DockScrollPanel.h"
#include "bench/BenchModel.h"
#include "bench/DockDomainFixture.h"
#include "bench/FileStoreFixture.h"
#include "bench/MedianTime.h"
#include "core/dock/DockLayout.h"
#include "platform/scroll/DockScrollTap.h"
#include "platform/scroll/X11InputMonitoringPermission.h"

namespace quorvel {
namespace {

double uptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Told when the delivery of a paint event has ended, so that the end of a window's painting,
// its children's included, can be timed.
class PaintWatch {
public:
    virtual ~PaintWatch() = default;
    virtual void painted(QWidget* widget) = 0;
};

std::vector<PaintWatch*> paintWatches;

class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = event->type() == QEvent::Paint && receiver->isWidgetType();
        const bool result = QApplication::notify(receiver, event);
        if (paint) {
            for (PaintWatch* watch : paintWatches) watch->painted(static_cast<QWidget*>(receiver));
        }
        return result;
    }
};

// The time of the first paint, after arm(), of a widget whose window is `Window`, and the end of
// the last paint of that window's widgets (the whole window painted).
template <typename Window>
class FirstPaint : public QObject, public PaintWatch {
public:
    FirstPaint() {
        qApp->installEventFilter(this);
        paintWatches.push_back(this);
    }
    ~FirstPaint() override { std::erase(paintWatches, this); }
    void arm() { at_ = end_ = 0; }
    double at() const { return at_; }
    double end() const { return end_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (at_ == 0 && event->type() == QEvent::Paint && watched->isWidgetType() &&
            dynamic_cast<Window*>(static_cast<QWidget*>(watched)->window())) {
            at_ = uptime();
        }
        return false;
    }

    void painted(QWidget* widget) override {
        if (at_ > 0 && dynamic_cast<Window*>(widget->window())) end_ = uptime();
    }

private:
    double at_ = 0;
    double end_ = 0;
};

// The bare window of the anchor.
class BareWindow : public QWidget {
public:
    BareWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus) {}
};

bool waitFor(const std::function<bool()>& done, int ms) {
    const double until = uptime() + ms / 1000.0;
    while (!done() && uptime() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return done();
}

using quorvel::bench::median;

int run() {
    bench::BenchModel made;
    AppModel& model = made.model();
    model.load();
    Uuid first;
    for (int i = 0; i < 3; ++i) {
        Profile profile(Uuid::random(), "Profile " + std::to_string(i), Profile::defaultSymbol,
                        DockLayout(bench::dockDomain(12 + i)), 800000000.0);
        model.editLibrary([&](ProfileLibrary& library) { library.add(profile); });
        if (i == 0) first = profile.id;
    }
    model.editLibrary([&](ProfileLibrary& library) { library.activeID = first; });
    model.editSettings([](AppSettings& settings) {
        settings.bars.scrollOverDock = true;
        settings.bars.setDockScrollDelay(2.0);
    });

    double tapRead = 0;
    DockScrollController::Services scrolling;
    scrolling.tap = std::make_shared<DockScrollTap>(
        [](double x, double y) {
            return Point{x, y};
        },
        [&tapRead] { return tapRead = uptime(); });
    scrolling.permission = std::make_shared<X11InputMonitoringPermission>();
    scrolling.uptime = &uptime;
    scrolling.dockArea = [] { return std::optional(Rect{0, 700, 1280, 100}); };
    DockScrollController controller(model, scrolling);
    auto card = std::make_shared<DockScrollCardWindow>(controller.state(), model, [](QSize size) {
        return std::optional(QRect(QPoint(400, 560), size));
    });
    controller.setCard(card);
    controller.launch();
    if (!model.settings().bars.scrollOverDock) {
        std::printf("the tap could not start (needs an X server with XInput 2.1)\n");
        return 1;
    }
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("750")});
    // Nobody scrolls within a moment of the launch: the application's first idle turns pass.
    waitFor([] { return false; }, 300);

    // The anchor: a bare frameless window of the card's size, shown and painted.
    BareWindow bare;
    bare.setAttribute(Qt::WA_ShowWithoutActivating);
    QLabel label(QStringLiteral("Switch the Dock to Profile 1"), &bare);
    FirstPaint<DockScrollPanel> cardPaint;
    FirstPaint<BareWindow> barePaint;

    std::vector<double> cardTimes;
    std::vector<double> cardEnds;
    double firstCard = 0;
    double firstCardEnd = 0;
    std::vector<double> bareTimes;
    std::vector<double> bareEnds;
    double bareFirst = 0;
    double bareFirstEnd = 0;
    // The card and the bare window take turns, so that both meet the same load of a shared
    // machine; the first of each is its first showing.
    for (int round = 0; round < 31; ++round) {
        cardPaint.arm();
        tapRead = 0;
        QProcess click;
        click.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")});
        if (!waitFor([&] { return card->isShowing(); }, 2000)) {
            std::printf("no card in round %d\n", round);
            return 1;
        }
        waitFor([&] { return cardPaint.at() > 0; }, 1000);
        // Painting runs in one go, so once it began it has ended.
        const double latency = (cardPaint.at() - tapRead) * 1000;
        const double painted = (cardPaint.end() - tapRead) * 1000;
        if (round == 0) {
            firstCard = latency;  // the card's first content and first mapping
            firstCardEnd = painted;
        } else if (cardPaint.at() > 0 && tapRead > 0) {
            cardTimes.push_back(latency);
            cardEnds.push_back(painted);
        }
        card->panel()->onCancel();
        click.waitForFinished(2000);
        waitFor([] { return false; }, 150);

        if (round == 0) bare.setGeometry(QRect(QPoint(400, 560), card->panel()->size()));
        barePaint.arm();
        const double shown = uptime();
        bare.show();
        waitFor([&] { return barePaint.at() > 0; }, 1000);
        if (round > 0) {
            bareTimes.push_back((barePaint.at() - shown) * 1000);
            bareEnds.push_back((barePaint.end() - shown) * 1000);
        } else {
            bareFirst = (barePaint.at() - shown) * 1000;
            bareFirstEnd = (barePaint.end() - shown) * 1000;
        }
        bare.hide();
        waitFor([] { return false; }, 150);
    }
    const double cardMedian = median(cardTimes);
    const double bareMedian = median(bareTimes);
    std::printf(
        "notch read to card painted: first %.2f ms, median %.2f ms over %zu notches; bare "
        "frameless window show() to paint: first %.2f ms, median %.2f ms; ratios %.1f (first) "
        "and %.1f\n",
        firstCard, cardMedian, cardTimes.size(), bareFirst, bareMedian, firstCard / bareFirst,
        cardMedian / bareMedian);
    const double cardEndMedian = median(cardEnds);
    const double bareEndMedian = median(bareEnds);
    std::printf(
        "notch read to card painted through: first %.2f ms, median %.2f ms; bare window show() "
        "to painted through: first %.2f ms, median %.2f ms; ratios %.1f (first) and %.1f\n",
        firstCardEnd, cardEndMedian, bareFirstEnd, bareEndMedian, firstCardEnd / bareFirstEnd,
        cardEndMedian / bareEndMedian);
    return 0;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("needs an X server (run under xvfb-run)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    quorvel::BenchApplication application(argc, argv);
    return quorvel::run();
}
