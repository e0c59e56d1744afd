#include <gtest/gtest.h>

#include "core/switching/DockPreferencesError.h"
#include "platform/fake/MemoryDockPreferences.h"

namespace quorvel {
namespace {

using Event = MemoryDockPreferences::Event;

TEST(MemoryDockPreferencesTest, RecordsEachCallInOrder) {
    MemoryDockPreferences memory({{"tilesize", PlistValue::real(48)}});
    EXPECT_EQ(memory.readDomain(), (DomainDictionary{{"tilesize", PlistValue::real(48)}}));
    // The new key arrives and "tilesize" goes in a single call, which counts as one event.
    memory.write({{"autohide", PlistValue::boolean(true)}}, {"tilesize"});
    memory.restartDock();
    EXPECT_EQ(memory.events(), (std::vector<Event>{Event::read, Event::write, Event::restart}));
    EXPECT_EQ(memory.restarts(), 1);
    EXPECT_EQ(memory.domain, (DomainDictionary{{"autohide", PlistValue::boolean(true)}}));
}

TEST(MemoryDockPreferencesTest, AKeyBothRemovedAndSetEndsUpSet) {
    MemoryDockPreferences memory({{"tilesize", PlistValue::real(48)}});
    // Removals come first, as in the file store; the reverse order would leave the domain empty.
    memory.write({{"tilesize", PlistValue::integer(30)}}, {"tilesize"});
    EXPECT_EQ(memory.domain, (DomainDictionary{{"tilesize", PlistValue::integer(30)}}));
}

TEST(MemoryDockPreferencesTest, AFailingWriteChangesAndRecordsNothing) {
    MemoryDockPreferences memory({{"tilesize", PlistValue::real(48)}});
    memory.failWrites = true;
    try {
        memory.write({{"tilesize", PlistValue::real(30)}}, {"tilesize"});
        ADD_FAILURE() << "no error";
    } catch (const DockPreferencesError& error) {
        EXPECT_EQ(error, DockPreferencesError::notSaved());
    }
    // A refused write leaves no event, so the log shows what took effect and not what was tried.
    EXPECT_TRUE(memory.events().empty());
    EXPECT_EQ(memory.domain, (DomainDictionary{{"tilesize", PlistValue::real(48)}}));
}

TEST(DockPreferencesErrorTest, EqualWhenSameCaseAndStatus) {
    EXPECT_EQ(DockPreferencesError::restartFailed(1), DockPreferencesError::restartFailed(1));
    // The exit status is part of the comparison, not just the case.
    EXPECT_FALSE(DockPreferencesError::restartFailed(1) == DockPreferencesError::restartFailed(2));
    EXPECT_FALSE(DockPreferencesError::notSaved() == DockPreferencesError::readBackDiffers());
}

}  // namespace
}  // namespace quorvel
