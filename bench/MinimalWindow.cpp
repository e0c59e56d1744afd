// The yardstick of the start-up benchmark's window starts: the least a Qt Widgets program does to
// show a window of the profiles window's size, a toolbar over a list beside a pane.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Profiles"));
    QToolBar* toolBar = window.addToolBar(QStringLiteral("Tools"));
    for (const char* name : {"New", "Duplicate", "Delete", "Switch"}) {
        toolBar->addAction(QString::fromLatin1(name));
    }
    auto* splitter = new QSplitter;
    auto* list = new QListWidget;
    for (int i = 0; i < 8; ++i) list->addItem(QStringLiteral("Profile %1").arg(i));
    splitter->addWidget(list);
    splitter->addWidget(new QLabel(QStringLiteral("Select a profile")));
    window.setCentralWidget(splitter);
    window.resize(980, 640);
    window.show();
    return application.exec();
}
