/*
 * Exercises the editing of a profile library, the search for the profile that shows a given Dock,
 * and the cache of values kept per profile. Libraries are built in memory, changed through their
 * own calls and compared by names or as whole values. For the search, a locator with plain fields
 * stands in for the file system, and a counting one shows how often files are asked about. A
 * search in parts passes the next place from one call to the following one until it is done, while
 * signatures, remembered files or a shortlist are shared between calls. Profiles edited directly
 * must be reported to the cache before it is used again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "core/dock/FileLocator.h"
#include "core/dock/RememberedFiles.h"
#include "core/profiles/MatchShortlist.h"
#include "core/profiles/ProfileCache.h"
#include "core/profiles/ProfileLibrary.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

using test::appsLayout;
using test::makeProfile;

// Fills the list directly instead of through add(), so names are not made unique on the way in,
// and no profile is active.
ProfileLibrary libraryOf(std::initializer_list<std::string> names) {
    ProfileLibrary library;
    for (const auto& name : names) library.profiles.push_back(makeProfile(name));
    return library;
}

std::vector<std::string> names(const ProfileLibrary& library) {
    std::vector<std::string> result;
    for (const auto& p : library.profiles) result.push_back(p.name);
    return result;
}

// Files that exist, and where apps live now, in memory.
class MemoryLocator : public FileLocator {
public:
    // Looked up by standardizedPath(), so entries have to be written in that form.
    std::set<std::string> existing;
    // Keyed by bundle identifier. It is not tied to the set above: a test that moves an app has to
    // enter the new path in both if the file is to exist there.
    std::map<std::string, Url> apps;
    bool fileExists(const Url& url) const override {
        return existing.contains(url.standardizedPath());
    }
    std::optional<Url> appURL(const std::string& bundleID) const override {
        auto it = apps.find(bundleID);
        // The explicit optional gives both branches a common type, which nullopt and a plain Url
        // lack.
        return it == apps.end() ? std::nullopt : std::optional<Url>(it->second);
    }
};

// The same, counting the files it is asked about.
struct CountingLocator : MemoryLocator {
    // Mutable because fileExists() is const. Reading a count with [] adds a zero entry, so a test
    // that checks for an empty map must not look up single counts first.
    mutable std::map<std::string, int> asked;
    // Only file checks are counted; appURL() is inherited and leaves no trace.
    bool fileExists(const Url& url) const override {
        ++asked[url.standardizedPath()];
        return MemoryLocator::fileExists(url);
    }
};

TEST(ProfileLibrary, FreshLibraryIsEmptyVersion1) {
    ProfileLibrary library;
    EXPECT_EQ(library.version, 1);
    EXPECT_TRUE(library.isEmpty());
    EXPECT_EQ(library.count(), 0u);
    EXPECT_EQ(library.active(), nullptr);
    // The version does not depend on the contents, nor on whether the active identifier names a
    // profile in the list.
    EXPECT_EQ(ProfileLibrary({}, Uuid::random()).version, 1);
}

TEST(ProfileLibrary, UniqueNameComparesLowerCasedCanonicalNames) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> existing;
        std::string name;
        std::string expected;
    };
    // The suffix comes on top of these 60 characters, giving 62: the name is not shortened to make
    // room for it.
    const std::string long60(60, 'n');
    // Names are compared lower-cased and in canonical form, but the result keeps the spelling
    // asked for. With "Work" and "WORK 2" present, "work" and "work 2" are both taken, which
    // leaves "work 3". An "e" followed by a combining accent clashes with the single capital
    // letter and still comes back as two scalars.
    const Case cases[] = {
        {"free name cleaned", {"Work"}, "  Home\n", "Home"},
        {"case differs", {"Work"}, "work", "work 2"},
        {"suffix taken in another case", {"Work", "WORK 2"}, "work", "work 3"},
        {"full lower-casing of accented capitals", {"\u00C9TUDE"}, "\u00E9tude", "\u00E9tude 2"},
        {"canonical equivalence", {"\u00C9TUDE"}, "e\u0301tude", "e\u0301tude 2"},
        {"dotted capital I lower-cases to two scalars",
         {"\u0130stanbul"},
         "i\u0307stanbul",
         "i\u0307stanbul 2"},
        {"unique name is not cut again", {long60}, long60, long60 + " 2"},
        {"empty library", {}, "Work", "Work"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(libraryOf(c.existing).uniqueName(c.name), c.expected) << c.what;
    }
}

TEST(ProfileLibrary, AddRenumbersUsedIdsNamesAndClampsIndex) {
    ProfileLibrary library = libraryOf({"A", "B"});
    // Clashes with the first profile in both name and identifier, so add() has to change both.
    Profile clash = makeProfile("A");
    clash.id = library.profiles[0].id;
    // Index 99 lies past the end of a list of two and is brought back to the end. The returned
    // profile, not the one passed in, carries the identifier and name that were stored.
    Profile added = library.add(clash, 99);
    EXPECT_NE(added.id, clash.id);
    EXPECT_EQ(added.name, "A 2");
    EXPECT_EQ(library.profiles.back(), added);
    EXPECT_EQ(added.layout, clash.layout);

    Profile first = library.add(makeProfile("Z"), 0);
    EXPECT_EQ(library.profiles.front(), first);

    Profile unnamed = makeProfile("");
    EXPECT_EQ(library.add(unnamed).name, "Profile");
    Profile blank = makeProfile("");
    // Set on the field after the profile is made, so the blank text reaches add() as it is.
    // Cleaning leaves nothing, the fallback "Profile" is already taken by the one before, and the
    // result is "Profile 2".
    blank.name = " \n ";
    EXPECT_EQ(library.add(blank).name, "Profile 2");
    EXPECT_EQ(names(library),
              (std::vector<std::string>{"Z", "A", "B", "A 2", "Profile", "Profile 2"}));
}

TEST(ProfileLibrary, Rename) {
    struct Case {
        const char* what;
        std::string target;
        std::string newName;
        bool changed;
        std::vector<std::string> after;
    };
    // The profile being renamed is left out of the comparison; otherwise "work" would clash with
    // its own "Work" and become "work 2". Another profile's name does count, so Home renamed to
    // "WORK" ends as "WORK 2". A blank name is refused instead of falling back to "Profile" as in
    // add().
    const Case cases[] = {
        {"blank name", "Work", "  ", false, {"Work", "Home"}},
        {"same name", "Work", " Work\n", false, {"Work", "Home"}},
        {"own case only", "Work", "work", true, {"work", "Home"}},
        {"another's name in another case", "Home", "  WORK ", true, {"Work", "WORK 2"}},
        {"free name", "Home", "Beach", true, {"Work", "Beach"}},
    };
    for (const auto& c : cases) {
        // rename() edits in place, so each row starts from a new library.
        ProfileLibrary library = libraryOf({"Work", "Home"});
        Uuid id = c.target == "Work" ? library.profiles[0].id : library.profiles[1].id;
        EXPECT_EQ(library.rename(id, c.newName), c.changed) << c.what;
        EXPECT_EQ(names(library), c.after) << c.what;
    }
    ProfileLibrary library = libraryOf({"Work"});
    EXPECT_FALSE(library.rename(Uuid::random(), "Other"));
    ProfileLibrary cafe = libraryOf({"Caf\u00E9"});
    // The two spellings of the accented letter are canonically equal, so this counts as the same
    // name and not as a change.
    EXPECT_FALSE(cafe.rename(cafe.profiles[0].id, "Cafe\u0301"));

    // Made unique, the name comes back to the present one: nothing changed.
    ProfileLibrary numbered = libraryOf({"Home", "Home 2"});
    EXPECT_FALSE(numbered.rename(numbered.profiles[1].id, "Home"));
    EXPECT_EQ(names(numbered), (std::vector<std::string>{"Home", "Home 2"}));
}

TEST(ProfileLibrary, SetSymbolAcceptsOnlyKnownSymbols) {
    ProfileLibrary library = libraryOf({"Work"});
    Uuid id = library.profiles[0].id;
    library.setSymbol(id, "star");
    EXPECT_EQ(library.profiles[0].symbol, "star");
    // A symbol that is not known leaves the earlier one in place instead of clearing it.
    library.setSymbol(id, "rocket");
    EXPECT_EQ(library.profiles[0].symbol, "star");
    // Comparing whole libraries shows that an unknown identifier changes nothing at all, not just
    // no symbol.
    ProfileLibrary before = library;
    library.setSymbol(Uuid::random(), "book");
    EXPECT_EQ(library, before);
}

TEST(ProfileLibrary, UpdateReplacesLayoutAndSavedOnly) {
    ProfileLibrary library = libraryOf({"Work"});
    Profile before = library.profiles[0];
    DockLayout next = appsLayout({"Mail", "Notes"});
    // Gives back the layout that was replaced, or nothing when the identifier is unknown. The copy
    // taken before the call is what the old values are compared with.
    auto previous = library.update(before.id, next, 900000000.5);
    ASSERT_TRUE(previous);
    EXPECT_EQ(*previous, before.layout);
    const Profile& after = library.profiles[0];
    EXPECT_EQ(after.layout, next);
    EXPECT_EQ(after.saved, 900000000.5);
    EXPECT_EQ(after.created, before.created);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.symbol, before.symbol);

    ProfileLibrary copy = library;
    EXPECT_FALSE(library.update(Uuid::random(), next, 1));
    EXPECT_EQ(library, copy);
}

TEST(ProfileLibrary, DuplicatePlacesTheCopyRightBelow) {
    ProfileLibrary library = libraryOf({"Home", "Work"});
    library.profiles[0].symbol = "rocket";  // read from a newer file; the copy keeps it
    const Profile home = library.profiles[0];

    // The time passed in becomes the creation date of the copy only. Its saved date stays that of
    // the original, since the layout was not read anew.
    auto copy = library.duplicate(home.id, home.name + " copy", 950000000);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Home copy");
    EXPECT_NE(copy->id, home.id);
    EXPECT_EQ(copy->symbol, "rocket");
    EXPECT_EQ(copy->layout, home.layout);
    EXPECT_EQ(copy->saved, home.saved);
    EXPECT_EQ(copy->created, 950000000);

    // Goes right below the original and so above the earlier copy: the newest copy is nearest to
    // its source. Its name is taken by then and gets a number.
    auto second = library.duplicate(home.id, home.name + " copy", 950000001);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "Home copy 2");
    EXPECT_EQ(names(library),
              (std::vector<std::string>{"Home", "Home copy 2", "Home copy", "Work"}));

    // An empty name falls back to "Profile", as in add().
    EXPECT_EQ(library.duplicate(home.id, "", 1)->name, "Profile");
    EXPECT_FALSE(library.duplicate(Uuid::random(), "X", 1));
}

TEST(ProfileLibrary, MoveAsAListView) {
    struct Case {
        std::set<std::size_t> offsets;
        std::size_t destination;
        std::vector<std::string> expected;
    };
    // The destination counts places in the list before anything is taken out. Moving {0, 2} to 4
    // puts A and C in front of E, which gives B, D, A, C, E. Moved profiles keep their order among
    // themselves, a destination past the end means the end, and a profile moved to its own place
    // stays there.
    const Case cases[] = {
        {{0, 2}, 4, {"B", "D", "A", "C", "E"}}, {{0, 2}, 0, {"A", "C", "B", "D", "E"}},
        {{1}, 5, {"A", "C", "D", "E", "B"}},    {{4}, 0, {"E", "A", "B", "C", "D"}},
        {{3}, 3, {"A", "B", "C", "D", "E"}},    {{1, 3}, 99, {"A", "C", "E", "B", "D"}},
        {{}, 2, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& c : cases) {
        ProfileLibrary library = libraryOf({"A", "B", "C", "D", "E"});
        // C is active. Some rows move it and others only shift it; the active profile is held by
        // identifier, so neither may change it.
        library.activeID = library.profiles[2].id;
        Uuid active = *library.activeID;
        library.move(c.offsets, c.destination);
        EXPECT_EQ(names(library), c.expected) << "to " << c.destination;
        EXPECT_EQ(library.activeID, active);
    }
}

TEST(ProfileLibrary, RemoveAndRestoreGiveBackTheSameLibrary) {
    ProfileLibrary library = libraryOf({"A", "B", "C", "D"});
    library.activeID = library.profiles[3].id;
    const ProfileLibrary before = library;

    // The identifiers are given out of list order, with one that is unknown. The records come back
    // in list order, and the unknown one leaves no record.
    auto records = library.remove({before.profiles[3].id, before.profiles[1].id, Uuid::random()});
    ASSERT_EQ(records.size(), 2u);
    // Each record holds the place in the list before anything was removed: D has 3, not the 2 it
    // would have once B is gone. The flag marks the profile that was active.
    EXPECT_EQ(records[0], (ProfileLibrary::Removed{1, before.profiles[1], false}));
    EXPECT_EQ(records[1], (ProfileLibrary::Removed{3, before.profiles[3], true}));
    EXPECT_EQ(names(library), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(library.activeID);

    // Undo managers may hand the records back in any order.
    library.restore({records[1], records[0]});
    // The places only fit when filled from the lowest up: B at 1 turns A, C into A, B, C, and then
    // D belongs at 3. Putting D back first would find a list of two. The active profile returns
    // through D's flag.
    EXPECT_EQ(library, before);

    EXPECT_TRUE(library.remove({}).empty());
    EXPECT_EQ(library, before);
}

TEST(ProfileLibrary, RestoreSkipsAProfileThatIsBackAlready) {
    ProfileLibrary library = libraryOf({"A", "B", "C"});
    library.activeID = library.profiles[0].id;
    // Leaves B alone in the list, with records for A at 0, marked as active, and for C at 2.
    auto records = library.remove({library.profiles[0].id, library.profiles[2].id});
    library.profiles.push_back(records[0].profile);  // "A" came back another way
    library.activeID = library.profiles[0].id;       // "B"

    library.restore(records);
    // A is not added twice, and C goes to its old place 2, which is now the end of the list.
    EXPECT_EQ(names(library), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(library.activeID, library.profiles[0].id);  // the skipped record's flag too
}

TEST(ProfileLibrary, LookupsByIdentifier) {
    ProfileLibrary library = libraryOf({"A", "B"});
    // The lookup points into the list itself and not at a copy, so the pointer is good only until
    // the list changes.
    EXPECT_EQ(library.profile(library.profiles[1].id), &library.profiles[1]);
    EXPECT_EQ(library.profile(Uuid::random()), nullptr);
    // An active identifier that names no profile gives no active profile; there is no fallback to
    // another one.
    library.activeID = Uuid::random();
    EXPECT_EQ(library.active(), nullptr);
    library.activeID = library.profiles[1].id;
    EXPECT_EQ(library.active(), &library.profiles[1]);
}

TEST(ProfileLibrary, MatchingPrefersTheActiveProfile) {
    ProfileLibrary library;
    library.profiles = {makeProfile("Other", appsLayout({"Mail"})),
                        makeProfile("First", appsLayout({"Safari"})),
                        makeProfile("Second", appsLayout({"Safari"}))};
    DockLayout live = appsLayout({"Safari"});
    // Two profiles show this Dock. With none active, the earlier in the list wins.
    EXPECT_EQ(library.matching(live)->name, "First");
    library.activeID = library.profiles[2].id;
    EXPECT_EQ(library.matching(live)->name, "Second");
    library.activeID = library.profiles[0].id;  // the active one does not match: list order
    EXPECT_EQ(library.matching(live)->name, "First");
    EXPECT_EQ(library.matching(appsLayout({"Notes"})), nullptr);
}

TEST(ProfileLibrary, MatchingWithALocatorSeesMovedAndMissingApps) {
    // Saved when Safari was in /Applications and Notes existed; now Safari lives elsewhere and
    // Notes is gone. The Dock shows Safari at its new place only.
    ProfileLibrary library;
    library.profiles = {makeProfile("Work", appsLayout({"Safari", "Notes"}))};
    MemoryLocator locator;
    // Only Safari's new place exists. Its saved place and Notes are both absent, and Notes is not
    // entered in the map of apps either.
    locator.existing = {"/Users/me/Applications/Safari.app"};
    locator.apps.emplace("com.example.Safari",
                         Url::fromFilePath("/Users/me/Applications/Safari.app", true));
    DockLayout live = DockLayout::make(
        {DockTile::app("Safari", "/Users/me/Applications/Safari.app", "com.example.Safari")}, {},
        48.0);

    // Without a locator the saved paths are compared as they stand: two tiles against the Dock's
    // one.
    EXPECT_EQ(library.matching(live), nullptr);
    // With the locator, Safari's tile is pointed to its new place and Notes is left out, which
    // leaves the one tile the Dock shows.
    const Profile* found = library.matching(live, &locator);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Work");
}

TEST(ProfileLibrary, MatchingWithALocatorWeighsAnAppTheDockLacksByWhereItIsNow) {
    // Saved as Safari in /Applications, Mail and Notes; the Dock has the same number of tiles,
    // Safari at another place. Only a Safari gone from its saved place can be the Dock's.
    struct Case {
        const char* what;
        std::set<std::string> existing;
        bool knownElsewhere;
        bool matches;
    };
    // Row by row for Work: a Safari that still exists where it was saved keeps that path and
    // differs from the Dock's; a moved one takes the Dock's path and matches; one known nowhere is
    // dropped, leaving two tiles against three.
    const Case cases[] = {
        {"still installed where it was saved: kept as it is",
         {"/Applications/Safari.app"},
         true,
         false},
        {"moved to where the Dock has it: re-pointed", {}, true, true},
        {"gone, nowhere known: left out, one tile short", {}, false, false},
    };
    const std::string moved = "/Users/me/Applications/Safari.app";
    ProfileLibrary library;
    // Other has as many tiles as the Dock, so a count alone does not rule it out. Its Music exists
    // in each row and is therefore kept, which stops it from matching.
    library.profiles = {makeProfile("Other", appsLayout({"Music", "Mail", "Notes"})),
                        makeProfile("Work", appsLayout({"Safari", "Mail", "Notes"}))};
    DockLayout live =
        DockLayout::make({DockTile::app("Safari", moved, "com.example.Safari"),
                          DockTile::app("Mail", "/Applications/Mail.app", "com.example.Mail"),
                          DockTile::app("Notes", "/Applications/Notes.app", "com.example.Notes")},
                         {}, 48.0);
    for (const Case& c : cases) {
        MemoryLocator locator;
        locator.existing = c.existing;
        // These files exist in each row. Whether Safari is still at its saved place is left to the
        // row itself.
        locator.existing.insert({moved, "/Applications/Mail.app", "/Applications/Notes.app",
                                 "/Applications/Music.app"});
        if (c.knownElsewhere) {
            locator.apps.emplace("com.example.Safari", Url::fromFilePath(moved, true));
        }
        const Profile* found = library.matching(live, &locator);
        EXPECT_EQ(found ? found->name : "", c.matches ? "Work" : "") << c.what;
    }
}

TEST(ProfileLibrary, MatchingWithAShortlistRechecksTheFilesOfTheProfilesLeftAChance) {
    // One shortlist over a Dock read again and again while Safari moves; the answers are those of
    // a match that keeps nothing.
    const std::string moved = "/Users/me/Applications/Safari.app";
    ProfileLibrary library;
    library.profiles = {
        makeProfile("Short", appsLayout({"Mail"})),
        makeProfile("Work", appsLayout({"Safari", "Mail", "Notes"})),
        makeProfile("Other", appsLayout({"Music", "Mail", "Notes"})),
        makeProfile("Later",
                    DockLayout::make(
                        {DockTile::app("Safari", moved, "com.example.Safari"),
                         DockTile::app("Mail", "/Applications/Mail.app", "com.example.Mail"),
                         DockTile::app("Notes", "/Applications/Notes.app", "com.example.Notes")},
                        {}, 48.0))};
    // The Dock is exactly what Later holds, so Later is the answer whenever Work, which stands
    // before it, does not match.
    const DockLayout live = library.profiles[3].layout;
    const DockLayout mailOnly = library.profiles[0].layout;
    struct Step {
        const char* what;
        bool safariWhereSaved;
        bool safariKnownElsewhere;
        const DockLayout* dock;
        const char* found;
    };
    // The order of the steps matters, because each one meets the shortlist as the steps before
    // left it. A profile may be ruled out for good by its tiles, but not by the state of files,
    // which changes between steps.
    const Step steps[] = {
        {"moved: Work re-pointed, found before Later", false, true, &live, "Work"},
        {"back where saved: Work kept as it is, Later", true, true, &live, "Later"},
        {"moved again", false, true, &live, "Work"},
        {"another Dock: the profile ruled out by its count before", false, true, &mailOnly,
         "Short"},
        {"the first Dock again, Safari gone for good: Work one tile short", false, false, &live,
         "Later"},
        {"moved once more", false, true, &live, "Work"},
    };
    // Kept across the steps, while the locator is made anew in each. An answer about a file that
    // outlived its step would give the wrong profile.
    MatchShortlist shortlist;
    for (const Step& step : steps) {
        MemoryLocator locator;
        locator.existing = {moved, "/Applications/Mail.app", "/Applications/Notes.app",
                            "/Applications/Music.app"};
        if (step.safariWhereSaved) locator.existing.insert("/Applications/Safari.app");
        if (step.safariKnownElsewhere) {
            locator.apps.emplace("com.example.Safari", Url::fromFilePath(moved, true));
        }
        const Profile* kept = library.matching(*step.dock, &locator, nullptr, &shortlist);
        // The same search without a shortlist. The pointers are compared below, so it has to be
        // the same profile and not just one of the same name.
        const Profile* fresh = library.matching(*step.dock, &locator);
        EXPECT_EQ(kept ? kept->name : "", step.found) << step.what;
        EXPECT_EQ(kept, fresh) << step.what;
    }
}

TEST(ProfileLibrary, ASearchAsksAboutEachFileOnceAndTheNextSearchAsksAgain) {
    // Forty variants of the Dock, each with one more app of its own, gone since: left out, each
    // would show the Dock, but Safari is gone too. Every candidate needs the same Safari checked.
    ProfileLibrary library;
    // Each variant has four tiles against the Dock's three. With its own app and Safari both left
    // out, two remain, so none matches.
    for (int i = 0; i < 40; ++i) {
        library.profiles.push_back(
            makeProfile("Variant " + std::to_string(i),
                        appsLayout({"Safari", "Mail", "Notes", "App " + std::to_string(i)})));
    }
    const DockLayout live = appsLayout({"Safari", "Mail", "Notes"});
    CountingLocator locator;
    locator.existing = {"/Applications/Mail.app", "/Applications/Notes.app"};
    ProfileCache<DockLayout::Signature> signatures;
    // One question per file and search: the counts are 1 after the first round and 2 after the
    // second. The signatures are kept between the rounds, the answers about files are not.
    for (int search = 1; search <= 2; ++search) {
        EXPECT_EQ(library.matching(live, &locator, &signatures), nullptr);
        EXPECT_EQ(locator.asked["/Applications/Safari.app"], search);
        EXPECT_EQ(locator.asked["/Applications/App 39.app"], search);
    }
    // A search in parts asks once too, when its files are kept for all of its parts.
    const RememberedFiles files(locator);
    // A deadline already passed makes each call stop after a single place, so the search is spread
    // over as many calls as possible.
    const auto passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    ProfileLibrary::MatchProgress progress;
    // The bound ends the loop if the search stops advancing; the check on done below then fails.
    for (int part = 0; part < 100 && !progress.done; ++part) {
        progress =
            library.matchingFrom(live, &files, &signatures, nullptr, progress.next, passed, 1);
    }
    EXPECT_TRUE(progress.done);
    EXPECT_EQ(progress.profile, nullptr);
    // Two from the searches above and one for all the parts together, which share one set of
    // remembered files.
    EXPECT_EQ(locator.asked["/Applications/Safari.app"], 3);
    EXPECT_EQ(locator.asked["/Applications/App 39.app"], 3);
    // Back by the next search, Safari counts.
    locator.existing.insert("/Applications/Safari.app");
    // Now only the variant's own app is left out, so each variant shows the Dock and the first in
    // the list is found. The profiles have not changed, so the signatures can still be used.
    EXPECT_EQ(library.matching(live, &locator, &signatures), &library.profiles[0]);
}

TEST(ProfileLibrary, APartThatStopsAtFilesChecksNoneAndTheSearchGoesOnWhereItStopped) {
    // A profile ruled out by its count, one only the files can settle (the Dock and an app gone
    // since, which preparing leaves out), and the Dock as saved.
    ProfileLibrary library;
    library.profiles = {makeProfile("Short", appsLayout({"Mail"})),
                        makeProfile("Variant", appsLayout({"Safari", "Mail", "Notes", "Gone"})),
                        makeProfile("Saved", appsLayout({"Safari", "Mail", "Notes"}))};
    const DockLayout live = appsLayout({"Safari", "Mail", "Notes"});
    CountingLocator locator;
    locator.existing = {"/Applications/Safari.app", "/Applications/Mail.app",
                        "/Applications/Notes.app"};
    // Far enough ahead that time does not end a part; a stop can only come from the need to check
    // files.
    const auto later = std::chrono::steady_clock::now() + std::chrono::hours(1);
    ProfileCache<DockLayout::Signature> signatures;
    {
        const RememberedFiles files(locator);
        // The last argument makes the part stop in front of a profile that needs file checks.
        // Passing over it would be wrong: Saved would be found, although Variant comes first and
        // matches too.
        ProfileLibrary::MatchProgress part =
            library.matchingFrom(live, &files, &signatures, nullptr, 0, later, 0, true);
        EXPECT_FALSE(part.done);
        // Place 0 belongs to the active profile, even when there is none, so the profile at index
        // i has place i + 1.
        EXPECT_EQ(part.next, 2u);  // the variant's place
        EXPECT_TRUE(locator.asked.empty());
        // Without the last argument the files are checked. "Gone" does not exist and is left out,
        // and the variant's other three tiles are those of the Dock.
        part = library.matchingFrom(live, &files, &signatures, nullptr, part.next, later);
        EXPECT_TRUE(part.done);
        EXPECT_EQ(part.profile, &library.profiles[1]);
        EXPECT_EQ(part.profile, library.matching(live, &locator));
    }
    // Without the variant in its way, the part finds the Dock as saved.
    library.profiles.erase(library.profiles.begin() + 1);
    // Cleared so that the check at the end speaks for this part alone.
    locator.asked.clear();
    const RememberedFiles files(locator);
    // The list was edited directly, which the cache cannot notice by itself; it has to be told
    // before the next search uses it.
    signatures.changedAll();
    const ProfileLibrary::MatchProgress part =
        library.matchingFrom(live, &files, &signatures, nullptr, 0, later, 0, true);
    EXPECT_TRUE(part.done);
    ASSERT_NE(part.profile, nullptr);
    EXPECT_EQ(part.profile->name, "Saved");
    // Saved shows the Dock just as it is stored, so it is found without a question about files.
    EXPECT_TRUE(locator.asked.empty());
}

TEST(ProfileLibrary, MatchingInPartsFindsWhatOneSearchFinds) {
    // Thirty profiles of other apps, with the Dock's at places the search reaches early, late or
    // never; searched a place per call, as a caller out of time goes on at its next turn.
    struct Case {
        const char* what;
        std::optional<std::size_t> matchingAt;  // index of the profile that shows the Dock
        std::optional<std::size_t> activeAt;
    };
    const Case cases[] = {
        {"the active profile, tried first", 17, 17},
        {"the last profile, the active one another", 29, 3},
        {"none: every place tried", std::nullopt, 5},
        {"no active profile: the first", 0, std::nullopt},
    };
    const DockLayout live = appsLayout({"Safari", "Mail", "Notes"});
    for (const Case& c : cases) {
        ProfileLibrary library;
        for (std::size_t i = 0; i < 30; ++i) {
            // An empty matchingAt equals no index, so in that row all thirty profiles are of other
            // apps. These have as many tiles as the Dock and differ in the third.
            library.profiles.push_back(
                i == c.matchingAt
                    ? makeProfile("Dock's", live)
                    : makeProfile("Profile " + std::to_string(i),
                                  appsLayout({"Safari", "Mail", "App " + std::to_string(i)})));
        }
        if (c.activeAt) library.activeID = library.profiles[*c.activeAt].id;
        // The calls expected at one place each. The active profile has the first place and index i
        // the one at i + 1, so a match at 29 takes 31 calls and one at 0 takes 2, even with no
        // active profile. A matching active profile takes 1, and a search without a match tries
        // all 31.
        const std::size_t places = !c.matchingAt                ? 31
                                   : c.activeAt == c.matchingAt ? 1
                                                                : *c.matchingAt + 2;
        // Without a shortlist, then with one kept from a first search of the same Dock, which
        // skips the profiles ruled out but visits the rest in the same order.
        MatchShortlist shortlist;
        for (MatchShortlist* kept : {static_cast<MatchShortlist*>(nullptr), &shortlist}) {
            ProfileCache<DockLayout::Signature> signatures;
            // Fills the shortlist, and the signatures with it, before the search in parts begins.
            if (kept) library.matching(live, nullptr, &signatures, kept);
            const auto passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
            ProfileLibrary::MatchProgress progress;
            std::size_t calls = 0;
            // The bound keeps a search that does not advance from running for ever.
            while (!progress.done && calls < 100) {
                const std::size_t from = progress.next;
                progress = library.matchingFrom(live, nullptr, &signatures, kept, from, passed, 1);
                // Without a shortlist each call moves on by exactly one place. With one it may
                // jump over several ruled-out profiles, but it must still move forward.
                EXPECT_TRUE(progress.done || progress.next == from + 1 ||
                            (kept && progress.next > from))
                    << c.what;
                ++calls;
            }
            EXPECT_TRUE(progress.done) << c.what;
            EXPECT_EQ(progress.profile, library.matching(live)) << c.what;
            // With a shortlist the number of calls depends on how many profiles are skipped, so
            // only the upper limit is fixed.
            if (kept) {
                EXPECT_LE(calls, places) << c.what;
            } else {
                EXPECT_EQ(calls, places) << c.what;
            }
        }
    }
}

TEST(ProfileCache, KeepsValuesAcrossPassesUntilTheOwnerReportsAChange) {
    ProfileLibrary library = libraryOf({"Work", "Home"});
    ProfileCache<std::string> cache;
    // Counts how often a value is really made, which tells a kept value from one made again with
    // the same result.
    int made = 0;
    auto make = [&made](const Profile& profile) {
        ++made;
        return profile.name;
    };
    cache.begin(library);
    EXPECT_EQ(*cache.get(library.profiles[0], make), "Work");
    // A new pass with no change reported must not drop the value: made stays at 1 after the second
    // get().
    cache.begin(library);
    EXPECT_EQ(*cache.get(library.profiles[0], make), "Work");
    EXPECT_EQ(made, 1);

    // A profile arriving with an identifier another has: neither is kept any more.
    Profile twin = makeProfile("Twin");
    twin.id = library.profiles[0].id;
    library.profiles.push_back(twin);
    // The report names an identifier, not a profile, so it covers both profiles that now share it.
    cache.changed(twin.id);
    cache.begin(library);
    EXPECT_FALSE(cache.canKeep(library.profiles[0]));
    // The twin has the identifier under which "Work" was kept. Its value must be made from the
    // profile itself, or the wrong name would come back.
    EXPECT_EQ(*cache.get(library.profiles[2], make), "Twin");
    EXPECT_FALSE(cache.isKept(library.profiles[0]));

    // Once it leaves again, the first is kept once more.
    library.profiles.pop_back();
    // Leaving is a change as well and has to be reported, or the identifier would still count as
    // shared.
    cache.changed(twin.id);
    cache.begin(library);
    EXPECT_TRUE(cache.canKeep(library.profiles[0]));
    // This get() has to come before the last check: canKeep() says that a value may be kept,
    // isKept() that one is held, and asking for the value is what stores it.
    EXPECT_EQ(*cache.get(library.profiles[0], make), "Work");
    EXPECT_TRUE(cache.isKept(library.profiles[0]));
}

}  // namespace
}  // namespace quorvel
