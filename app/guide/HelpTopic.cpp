/*
 * Turns a constant table of English texts into the list of help topics in the user's language. The
 * table holds plain character pointers, and the lookup happens in all(), which walks the rows in
 * order and builds a new list at each call. Row order is therefore topic order, and a new row
 * becomes a new topic with no other change here. The support topic is added in code after the
 * rows, because its paragraph takes a value that the table can't hold.
 */
#include "app/guide/HelpTopic.h"

#include "app/guide/GuideConfiguration.h"
#include "app/model/ModelText.h"

namespace quorvel {

namespace {

using ModelText::localized;

// The English text is the key of each title and paragraph.
struct TopicText {
    // Copied without a lookup, so it is the same in every language. It is read as Latin-1 and
    // should stay plain ASCII. Nothing here checks for duplicates, and "support" is already taken
    // by the topic that all() adds.
    const char* id;
    // Goes through localized(), unlike the id and the symbol. Since the text is also the key, even
    // a small edit, such as ’ changed to a straight apostrophe, asks for a different entry, and
    // the translations have to be changed with it.
    const char* title;
    // A name rather than text to read, so it isn't looked up. Like the id it goes through
    // fromLatin1(), where a character such as ’, three bytes in UTF-8, would come out as three
    // wrong ones.
    const char* symbol;
    // One entry per paragraph. The compiler joins neighbouring literals, so the line breaks in the
    // table are not part of a key but the space before each closing quote is. Only a comma starts
    // a new paragraph: the "missing" row has five literals and two paragraphs, and losing the
    // comma between them would still compile and give one long paragraph with a key of its own.
    std::vector<const char*> paragraphs;
};

// A table read only once the application runs, never while another file's constants are made.
const TopicText topicTexts[] = {
    {"start",
     "Getting started",
     "play.circle",
     {
         "Set up your Dock the way you want it for one part of your day: the apps you keep in "
         "it, folders and stacks, its size, magnification, position, auto-hide and whether "
         "recent apps show.",
         "Click the Quorvel icon in the menu bar and choose Save Current Dock as Profile, then "
         "give the profile a name like Work, School or Streaming.",
         "Change the Dock for the next part of your day and save that too. Quorvel lives in "
         "the menu bar; Manage Profiles opens the profiles window.",
     }},
    {"switch",
     "Switching",
     "arrow.triangle.swap",
     {
         "Click a profile in the menu bar menu (or select it in the profiles window and press "
         "⌘↩). Quorvel writes the profile into the Dock’s settings and restarts the Dock once; "
         "it comes back in a moment with the new layout.",
         "Open apps keep running and windows stay where they are. Only the Dock changes. "
         "Settings a profile doesn’t keep, such as hot corners and Mission Control, are left "
         "alone.",
         "A check mark shows the profile that matches your Dock now. When you change the Dock "
         "after switching, the menu offers to update that profile.",
     }},
    {"rows",
     "Rows above the Dock",
     "rectangle.stack",
     {
         "Settings › Rows › Show rows above the Dock puts Quorvel’s own row on top of Apple’s "
         "Dock, showing one of your profiles. Apple’s Dock stays as it is and nothing is "
         "restarted.",
         "Click an app in the row to open it or bring it forward; a dot shows it’s running. "
         "Drag tiles to reorder them, or drop apps from Finder to add them; the profile is "
         "saved with the change. Right-click a tile to remove it.",
         "Scroll on a row (one wheel notch or a short trackpad swipe) to show the next or "
         "previous profile, or click the row’s label to pick one. Settings › Scrolling turns "
         "this off or stops at the ends.",
         "Show only on hover keeps a thin handle until you rest the pointer on it. Hide with "
         "the Dock hides the row while an auto-hidden Dock is away; rows always step aside for "
         "full-screen apps.",
     }},
    {"displays",
     "Bars on other displays",
     "display.2",
     {
         "Apple’s Dock lives on one display, and macOS doesn’t let apps move or copy it.",
         "Mirror Dock shows the apps kept in your Dock plus the apps that are open, and "
         "follows the Dock when it changes. Profile shows one of your profiles; scroll on the "
         "bar to step through them, or click its label to pick one.",
         "Choose the bar’s edge (bottom, left or right) and icon size for each display. When "
         "“Displays have separate Spaces” is on, Apple’s Dock follows the pointer to any "
         "display; Leave room for Apple’s Dock keeps the bar above it.",
         "Settings are kept per display: unplug a display and plug it back in, and its bar "
         "comes back. Mirrored displays get no bar, and bars step aside for full-screen apps.",
     }},
    {"dockscroll",
     "Scrolling over Apple’s Dock",
     "computermouse",
     {
         "A card above the Dock shows the profile you’d switch to; keep scrolling to move "
         "through your profiles. When you stop for a moment (0.6 seconds unless you change "
         "Switch after), the Dock switches once. Press Esc to cancel.",
         "Seeing scrolling outside its own windows needs macOS’s Input Monitoring permission. "
         "Quorvel explains first and asks only when you click Continue. It listens to "
         "scrolling only (never keys or typing), only over the Dock’s area, and only while the "
         "setting is on. macOS’s prompt speaks of keystrokes because that’s how it names the "
         "whole permission.",
         "To allow it: turn on Also over Apple’s Dock, read the explanation and click "
         "Continue, then in macOS’s prompt open System Settings and turn on Quorvel under "
         "Privacy & Security › Input Monitoring. If macOS asks, quit and reopen Quorvel, then "
         "turn the setting on again. To stop it, turn the setting off, or turn Quorvel off in "
         "that list.",
         "Only while holding Option makes it work only with ⌥ held, so ordinary scrolling near "
         "the Dock never opens the card. Wrap around at the ends goes from the last profile "
         "back to the first.",
         "What isn’t possible: Apple’s Dock still gets the scroll too (macOS doesn’t let apps "
         "stop that), and the Dock can’t switch with every notch, because each switch restarts "
         "the Dock. That’s why it switches once after you stop, and at most once every 2 "
         "seconds.",
     }},
    {"missing",
     "Apps that aren’t on this Mac",
     "questionmark.app.dashed",
     {
         "When a profile has an app you deleted (or a folder that’s gone), Quorvel leaves it "
         "out when you switch instead of showing a question mark in the Dock. The profile "
         "window lists them under Not on this Mac.",
         "If the app moved to another folder, Quorvel finds it by its identity and uses the "
         "new place.",
     }},
    {"backups",
     "Backups and Restore Original",
     "arrow.counterclockwise",
     {
         "Before its first switch, Quorvel saves a copy of all your Dock settings as Original "
         "Dock. Restore Original Dock (in the menu bar menu and the Profile menu) puts it "
         "back, and backs up the Dock as it is just before, so a restore can be taken back "
         "too.",
         "Settings › General › Backups lists every backup, with Restore and Back Up Dock Now. "
         "Quorvel never deletes a backup; Show in Finder opens the folder if you want to "
         "remove old ones.",
         "The backups are standard property list files. In Terminal, defaults import "
         "com.apple.dock followed by a backup file, then killall Dock, restores one without "
         "Quorvel.",
     }},
    {"files",
     "Rename, duplicate, import and export",
     "square.and.arrow.up",
     {
         "Type a new name at the top of a profile, and pick a symbol for the menu. Duplicate "
         "makes a copy to change; drag profiles in the list to reorder the menu.",
         "Export saves profiles as a .quorvel.json file; Import adds them on another Mac. Apps "
         "that aren’t on that Mac are left out when you switch.",
         "Delete removes a profile from Quorvel (Edit › Undo brings it back). It never changes "
         "your Dock.",
     }},
    {"privacy",
     "Your data and privacy",
     "lock.shield",
     {
         "Your profiles and backups are saved in files on this Mac (Settings › General). "
         "There’s no account and no tracking, and nothing about your Dock is uploaded.",
         "Quorvel runs outside Apple’s App Sandbox because it changes the Dock’s own settings "
         "and restarts the Dock, which sandboxed apps can’t do.",
     }},
};

}  // namespace

// Must not be called while static objects are being initialised. The vectors in the table are
// filled by code that runs at startup, and C++ doesn't fix the order of such code between source
// files, so an early caller could find the table not yet filled. Later calls only read the table,
// and each caller gets a list of its own.
std::vector<HelpTopic> HelpTopic::all() {
    std::vector<HelpTopic> topics;
    for (const TopicText& text : topicTexts) {
        // The values are given by position. The id and the symbol are both QStrings, so swapping
        // them would still compile. The paragraphs start empty and are added by the loop below.
        HelpTopic topic{QString::fromLatin1(text.id),
                        localized(text.title),
                        QString::fromLatin1(text.symbol),
                        {}};
        // No arguments are passed, so a paragraph in the table can't carry a placeholder such as
        // %@ and have it filled in. The paragraphs also quote menu titles, for example Save
        // Current Dock as Profile, and values such as 0.6 seconds as plain text. Nothing ties
        // these to the code that defines them, so a renamed menu item in AppCommands needs its
        // mention changed here as well.
        for (const char* paragraph : text.paragraphs) topic.paragraphs.append(localized(paragraph));
        topics.push_back(std::move(topic));
    }
    // The support address is a value of the build, put in after the lookup.
    topics.push_back({QStringLiteral("support"),
                      localized("Support"),
                      QStringLiteral("envelope"),
                      {localized("Questions, ideas or a problem? Email %@; a person reads every "
                                 "message.",
                                 GuideConfiguration::supportAddress())}});
    // The nine rows of the table and the support topic make ten, with support last.
    return topics;
}

}  // namespace quorvel
