// Needs a real X server (run under xvfb-run); skipped when DISPLAY is unset.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <cstdlib>

namespace quorvel {
namespace {

// Blocks until xdotool has ended, so its events are sent in the order of the calls. The ASSERT
// leaves only this function; the test itself goes on after a failure.
void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
}

// The probe program with the tap running, read line by line.
class Probe {
public:
    // The platform is passed through the child's environment, so one probe program can run with or
    // without X while the test process stays as it is.
    explicit Probe(const QString& platform) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral(QUORVEL_SCROLL_TAP_PROBE), {});
        process_.waitForStarted();
    }
    ~Probe() {
        // Closing its input tells the probe that no more commands will come. It gets two seconds
        // to leave by itself before it is killed, and the last wait collects the process so that
        // none outlives the test.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(2000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // The next JSON line, or an empty object after `ms` without one.
    QJsonObject next(int ms = 2000) {
        // One deadline for the whole call. Output can arrive in pieces, so the loop goes on until
        // a complete line is there and not just some bytes.
        QDeadlineTimer deadline(ms);
        while (!process_.canReadLine() && !deadline.hasExpired()) {
            process_.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
        if (!process_.canReadLine()) return {};
        // A line that is not a JSON object also gives an empty object, so a caller cannot tell it
        // from a timeout.
        return QJsonDocument::fromJson(process_.readLine()).object();
    }
    void send(const QByteArray& command) {
        process_.write(command + "\n");
        // No event loop runs in these tests, so the bytes have to be pushed out here.
        process_.waitForBytesWritten();
    }

private:
    QProcess process_;
};

// A plain window of the test's own that records the wheel buttons it receives.
class Window {
public:
    Window() {
        connection_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        id_ = xcb_generate_id(connection_);
        const std::uint32_t mask = XCB_EVENT_MASK_BUTTON_PRESS;
        // At the screen's corner and 200 by 200, so it lies under the pointer position 50, 60 used
        // below.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id_, screen->root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_map_window(connection_, id_);
        // Asking for the focus is only a round trip: the reply comes after the server has handled
        // the requests before it, so the window is created and mapped before the first click. The
        // reply belongs to the caller, hence the free.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~Window() { xcb_disconnect(connection_); }
    // The buttons pressed in the window so far.
    std::vector<int> buttons() {
        // The same round trip brings every event the server sent before the reply into the local
        // queue, where the polling below finds it without blocking.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        std::vector<int> pressed;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit marks events that another client sent artificially; masking it off
            // leaves the event type.
            if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS) {
                pressed.push_back(reinterpret_cast<xcb_button_press_event_t*>(event)->detail);
            }
            std::free(event);
        }
        // The queue has been drained, so a second call returns only presses that came after this
        // one.
        return pressed;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t id_ = XCB_NONE;
};

class DockScrollTapTest : public ::testing::Test {
protected:
    // Xvfb started without -noreset resets itself whenever its last client leaves and refuses
    // connections for a moment; one connection held for the whole suite keeps it up.
    static void SetUpTestSuite() {
        // Without a display there is nothing to hold open; the tests skip themselves in SetUp().
        if (!std::getenv("DISPLAY")) return;
        QDeadlineTimer deadline(3000);
        for (;;) {
            keeper = xcb_connect(nullptr, nullptr);
            // xcb_connect returns an object even when it fails, so the error has to be asked for,
            // and a failed connection still has to be disconnected before the next try. After
            // three seconds the last one is kept as it is, and the teardown releases it.
            if (!xcb_connection_has_error(keeper) || deadline.hasExpired()) break;
            xcb_disconnect(keeper);
            QThread::msleep(20);
        }
    }
    static void TearDownTestSuite() {
        if (keeper) xcb_disconnect(keeper);
        keeper = nullptr;
    }
    void SetUp() override {
        // Skipping in SetUp() keeps the test body from running, so no probe or window is made.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    }
    static inline xcb_connection_t* keeper = nullptr;
};

TEST_F(DockScrollTapTest, eachWheelNotchGivesOneSampleAndTheWindowStillGetsIt_x11) {
    Window window;
    Probe probe(QStringLiteral("xcb"));
    // The probe's first line says that the tap is running. Clicking before it has arrived could
    // lose the sample.
    ASSERT_EQ(probe.next(), (QJsonObject{{"granted", true}, {"started", true}}));
    xdotool({"mousemove", "50", "60"});

    const struct {
        const char* button;
        int deltaY;
        int deltaX;
    } cases[] = {{"5", -1, 0}, {"4", 1, 0}, {"6", 0, 1}, {"7", 0, -1}};
    // X reports wheel notches as buttons: 4 and 5 are up and down, 6 and 7 left and right. So
    // button 5 gives deltaY -1, and button 6 gives deltaX 1.
    for (const auto& c : cases) {
        xdotool({"click", c.button});
        const QJsonObject sample = probe.next();
        // The default of 99 matches no case, so a missing field fails here instead of passing as
        // 0.
        EXPECT_EQ(sample.value("deltaY").toInt(99), c.deltaY) << c.button;
        EXPECT_EQ(sample.value("deltaX").toInt(99), c.deltaX) << c.button;
        EXPECT_EQ(sample.value("x").toInt(), 50);
        EXPECT_EQ(sample.value("y").toInt(), 60);
        EXPECT_FALSE(sample.value("option").toBool());
        EXPECT_FALSE(sample.value("precise").toBool());
        EXPECT_FALSE(sample.value("momentum").toBool());
    }
    // The window got all four buttons in order, which shows that the tap listens without
    // swallowing events.
    EXPECT_EQ(window.buttons(), (std::vector{5, 4, 6, 7}));

    // A left click gives no sample: the next line is the notch after it.
    xdotool({"click", "1"});
    xdotool({"click", "5"});
    EXPECT_EQ(probe.next().value("deltaY").toInt(), -1);
    // 300 ms of silence show that the notch gave one sample and not two.
    EXPECT_EQ(probe.next(300), QJsonObject());
}

TEST_F(DockScrollTapTest, optionIsAltHeldAloneOrWithOtherKeysNeverControlAlone_x11) {
    Probe probe(QStringLiteral("xcb"));
    ASSERT_EQ(probe.next().value("started").toBool(), true);
    const struct {
        const char* keys;
        bool option;
    } cases[] = {{"alt", true}, {"ctrl", false}, {"ctrl+alt", true}, {"shift", false}};
    for (const auto& c : cases) {
        // The keys stay down for the click alone and are released before the sample is read, so
        // the next case starts without modifiers.
        xdotool({"keydown", c.keys});
        xdotool({"click", "5"});
        xdotool({"keyup", c.keys});
        // The default is the opposite of what is expected, so a sample without the field cannot
        // pass.
        EXPECT_EQ(probe.next().value("option").toBool(!c.option), c.option) << c.keys;
    }
}

TEST_F(DockScrollTapTest, afterStopNothingArrives_x11) {
    Probe probe(QStringLiteral("xcb"));
    ASSERT_EQ(probe.next().value("started").toBool(), true);
    // A first sample proves that the tap delivers, otherwise the silence after the stop would mean
    // nothing.
    xdotool({"click", "5"});
    EXPECT_EQ(probe.next().value("deltaY").toInt(), -1);
    probe.send("stop");
    // Waiting for the answer makes sure that the next click comes after the stop and not while it
    // is still under way.
    EXPECT_EQ(probe.next(), (QJsonObject{{"stopped", true}}));
    xdotool({"click", "5"});
    EXPECT_EQ(probe.next(300), QJsonObject());
}

// The display is there, but the probe's Qt platform is not X, so the permission is refused and the
// tap is not started.
TEST_F(DockScrollTapTest, offscreenIsNotGrantedAndNeverStarts_x11) {
    Probe probe(QStringLiteral("offscreen"));
    EXPECT_EQ(probe.next(), (QJsonObject{{"granted", false}, {"started", false}}));
}

}  // namespace
}  // namespace quorvel
