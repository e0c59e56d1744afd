#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quorvel {

// One topic of the help window: its identity, its title and symbol in the list, and its text.
struct HelpTopic {
    QString id;
    QString title;
    QString symbol;  // a name of the application's symbol table
    QStringList paragraphs;

    bool operator==(const HelpTopic&) const = default;

    // Every topic, in list order, looked up anew in the current language on each call. The
    // support topic names the maker's support address.
    static std::vector<HelpTopic> all();
};

}  // namespace quorvel
