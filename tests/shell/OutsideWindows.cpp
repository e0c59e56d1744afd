/*
 * Looks at and drives another process's X11 windows by running command-line tools and reading what
 * they print. Every call to a tool goes through output(), which turns a failure into empty text,
 * so a lookup that fails reads as no window, no title or an empty rectangle. The window ids that
 * ofProcess() and waitForTitle() return are what press() and placeOf() take. All of it blocks the
 * calling thread while a tool runs.
 */
#include "tests/shell/OutsideWindows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "tests/shell/EndToEndTestSupport.h"

namespace quorvel::test::OutsideWindows {

namespace {

// The title of window `id` as the window manager and the taskbars read it.
QString titleOf(const QString& id) {
    // The title is what stands between the quotes after the equals sign. The group is greedy and
    // tied to the end of the text, so quotes within a title don't cut it short.
    const QString line = output(QStringLiteral("xprop"), {"-id", id, "_NET_WM_NAME"});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= \"(.*)\"\\s*$")).match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A number xwininfo writes after `label`, or -1.
int numberAfter(const QString& text, const QString& label) {
    // The label is escaped so that its characters are matched literally: "Width: 300" gives 300. A
    // minus sign is accepted because a window can start left of the screen or above it, so for a
    // position -1 can also be a real value.
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"))
            .match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A helper that doesn't start, runs longer than ten seconds or ends with an error code counts
    // as failed. One still running is killed when the process object goes.
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::map<QString, QString> ofProcess(qint64 pid) {
    std::map<QString, QString> byTitle;
    // With --all a window must meet every condition, and the name pattern "." matches any title of
    // at least one character.
    const QString ids =
        output(QStringLiteral("xdotool"),
               {"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", "."});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString title = titleOf(id);
        // When two windows share a title, the one listed later replaces the earlier.
        if (!title.isEmpty()) byTitle[title] = id;
    }
    return byTitle;
}

std::map<QString, QString> waitForTitle(qint64 pid, const QString& title, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    std::map<QString, QString> windows = ofProcess(pid);
    // The windows are read once before the clock is looked at, so even a timeout of 0 gives one
    // look.
    while (!windows.contains(title) && timer.elapsed() < timeoutMs) {
        QThread::msleep(200);
        windows = ofProcess(pid);
    }
    return windows;
}

void press(const QString& window, const QString& keys) {
    output(QStringLiteral("xdotool"), {"windowactivate", "--sync", window});
    waitUntil(
        [&] {
            // Both ids are trimmed because the tool ends its output with a line break.
            return output(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed() ==
                   window.trimmed();
        },
        30000);
    // No window is named here, so the keys go to whichever has the focus; hence the wait above.
    // Modifiers held down are let go for the press, or they would change its meaning.
    output(QStringLiteral("xdotool"), {"key", "--clearmodifiers", keys});
}

QRect placeOf(const QString& window) {
    const QString facts = output(QStringLiteral("xwininfo"), {"-id", window});
    const QRect place(numberAfter(facts, QStringLiteral("Absolute upper-left X")),
                      numberAfter(facts, QStringLiteral("Absolute upper-left Y")),
                      numberAfter(facts, QStringLiteral("Width")),
                      numberAfter(facts, QStringLiteral("Height")));
    // Only the size tells whether the answer was usable: a missing width or height reads as -1,
    // while a negative position is valid.
    return facts.isEmpty() || place.width() <= 0 || place.height() <= 0 ? QRect() : place;
}

}  // namespace quorvel::test::OutsideWindows
