#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "app/model/FileWorker.h"
#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/FileLocator.h"
#include "tests/support/AppFixture.h"
#include "tests/support/AppTestSupport.h"

namespace quorvel::test {

// The process's folders all point into one temporary folder, set before anything reads them;
// a QCoreApplication exists for the tests that run an event loop.
void ensureTestEnvironment();

// UTF-8 text for comparisons with the model's QString texts.
inline std::string str(const std::optional<QString>& text) {
    return text ? text->toStdString() : std::string("<none>");
}

// Keeps the work until the test lets it run: wait() runs the work, finish() the follow-ups.
class HeldFileWorker final : public FileWorker {
public:
    void run(std::function<void()> work, std::function<void()> done) override {
        work_.push_back(std::move(work));
        done_.push_back(std::move(done));
    }
    void wait() override {
        while (!work_.empty()) {
            work_.front()();
            work_.pop_front();
        }
    }
    void finish() {
        wait();
        while (!done_.empty()) {
            done_.front()();
            done_.pop_front();
        }
    }

private:
    std::deque<std::function<void()>> work_;
    std::deque<std::function<void()>> done_;
};

// The shared fixture with the model's undo manager, a Dock that also has a key outside the
// eight, and the files of the data folder at hand.
class ModelFixture : public AppFixture {
public:
    ModelFixture() : AppFixture(TestApplication::core, domainOf({"Finder", "Mail"})) {}
    void SetUp() override;

    AppModel& makeModel(bool withFile = true) override;

    std::vector<std::filesystem::path> backupFiles() const;
    std::string fileBytes(const std::filesystem::path& path) const;
    void writeFile(const std::filesystem::path& path, const std::string& bytes) const;

    std::unique_ptr<UndoManager> undo_;
};

}  // namespace quorvel::test
