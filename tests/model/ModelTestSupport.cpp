/*
 * Sets up the model tests: it prepares the process, gives the models one shared undo manager, and
 * handles data files as raw bytes.
 */
#include "tests/model/ModelTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quorvel::test {

namespace fs = std::filesystem;

void ensureTestEnvironment() {
    ensureTestEnvironment(TestApplication::core);
}

void ModelFixture::SetUp() {
    AppFixture::SetUp();
    // makeModel passes this object on as a raw pointer; the fixture keeps the ownership.
    undo_ = std::make_unique<UndoManager>();
}

AppModel& ModelFixture::makeModel(bool withFile) {
    AppModel& made = AppFixture::makeModel(withFile);
    made.setUndoManager(undo_.get());
    return made;
}

std::vector<fs::path> ModelFixture::backupFiles() const {
    std::vector<fs::path> files;
    // With an error code, opening a missing folder gives an empty list instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(backupsFolder(), error)) {
        files.push_back(entry.path().filename());
    }
    // Directory order is unspecified, so sorting makes comparisons repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ModelFixture::fileBytes(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ModelFixture::writeFile(const fs::path& path, const std::string& bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace quorvel::test
