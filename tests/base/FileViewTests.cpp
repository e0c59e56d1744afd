#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "base/FileView.h"
#include "base/Files.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using files::FileView;
using namespace std::chrono_literals;

// What an in-place parse reads past the end.
constexpr std::size_t spare = 64;

// Bytes without a zero among them, so that zeros past the end are the view's and not the file's.
std::string bytesOfSize(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string_view pastTheEnd(const FileView& view, std::size_t count) {
    return {view.text().data() + view.text().size(), count};
}

// Whether the file system lets this process take a read lease on a file nobody writes.
bool leasesWork(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool leased = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (fd >= 0) ::close(fd);
    return leased;
}

// Holds the file open for writing, which no read lease can be taken against.
class Writer {
public:
    explicit Writer(const fs::path& file) : fd_(::open(file.c_str(), O_WRONLY | O_CLOEXEC)) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_;
};

TEST(FileView, GivesTheBytesWithZerosPastTheEndWhetherMappedOrCopied) {
    TempFolder folder;
    const fs::path file = folder / "library.json";
    put(file, bytesOfSize(FileView::mapFrom));
    const bool leases = leasesWork(file);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = FileView::mapFrom / page + 2;  // some pages past the threshold
    const std::size_t sizes[] = {0,
                                 1,
                                 100,
                                 FileView::mapFrom - 1,
                                 FileView::mapFrom,
                                 FileView::mapFrom + 1,
                                 pages * page - spare,  // the spare bytes end the last page
                                 pages * page - 1,
                                 pages * page,
                                 pages * page + 1,
                                 3 * 1024 * 1024 + 17};
    for (const std::size_t size : sizes) {
        const std::string bytes = bytesOfSize(size);
        put(file, bytes);
        for (const bool heldForWriting : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << size << " bytes" << (heldForWriting ? ", open for writing" : ""));
            std::optional<Writer> writer;
            if (heldForWriting) writer.emplace(file);
            const FileView view = FileView::open(file, "read", spare);
            EXPECT_EQ(view.isMapped(), leases && !heldForWriting && size >= FileView::mapFrom);
            EXPECT_EQ(view.text(), bytes);
            EXPECT_EQ(pastTheEnd(view, spare), std::string(spare, '\0'));
            EXPECT_EQ(view.info().st_size, static_cast<off_t>(size));
        }
    }
}

TEST(FileView, AMovedViewKeepsItsText) {
    struct Case {
        std::size_t size;
        std::size_t spareBytes;
    };
    // Three bytes and eight spare would fit a string's inline buffer, which a move copies only up
    // to the text's end; a long text moves by its pointer.
    const Case cases[] = {{3, 0}, {3, 8}, {3, spare}, {2 * FileView::mapFrom, spare}};
    TempFolder folder;
    put(folder / "other", "other");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " bytes, " << c.spareBytes << " spare");
        const std::string bytes = bytesOfSize(c.size);
        put(folder / "file", bytes);
        std::optional<FileView> first = FileView::open(folder / "file", "read", c.spareBytes);
        FileView moved = std::move(*first);
        first.reset();  // must leave the moved pages, lease and copy alone
        EXPECT_EQ(moved.text(), bytes);
        EXPECT_EQ(pastTheEnd(moved, c.spareBytes), std::string(c.spareBytes, '\0'));

        FileView assigned = FileView::open(folder / "other", "read");
        assigned = std::move(moved);
        EXPECT_EQ(assigned.text(), bytes);
        EXPECT_EQ(pastTheEnd(assigned, c.spareBytes), std::string(c.spareBytes, '\0'));
    }
}

TEST(FileView, AWriterWaitsUntilTheMappedViewIsGone) {
    TempFolder folder;
    const fs::path file = folder / "library.json";
    const std::string bytes = bytesOfSize(4 * FileView::mapFrom);
    put(file, bytes);
    std::optional<FileView> view = FileView::open(file, "read", spare);
    if (!view->isMapped()) GTEST_SKIP() << "no read lease on this file system";

    std::promise<int> opened;
    std::future<int> error = opened.get_future();
    std::jthread writer([&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        opened.set_value(fd < 0 ? errno : 0);
        if (fd >= 0) ::close(fd);
    });
    const bool waited = error.wait_for(200ms) == std::future_status::timeout;
    EXPECT_TRUE(waited) << "the file was opened for writing under the view";
    // Pages truncated away under the mapping would fault on reading.
    if (waited) {
        EXPECT_EQ(view->text(), bytes);
    }

    view.reset();
    // Well within the kernel's own end to the wait (45 s by default).
    ASSERT_EQ(error.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(error.get(), 0);
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(FileView, ASaveByRenameDoesNotWaitForTheView) {
    TempFolder folder;
    const fs::path file = folder / "library.json";
    const std::string bytes = bytesOfSize(2 * FileView::mapFrom);
    put(file, bytes);
    const FileView view = FileView::open(file, "read", spare);

    auto save =
        std::async(std::launch::async, [&] { files::replaceAtomically(file, "{}", 0644, "save"); });
    ASSERT_EQ(save.wait_for(10s), std::future_status::ready);
    save.get();
    EXPECT_EQ(files::readWhole(file, "read"), "{}");
    EXPECT_EQ(view.text(), bytes);  // the file as it was when read
}

TEST(FileView, RefusesWhatIsNoFileWithoutWaiting) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        std::error_code error;
    };
    const Case cases[] = {
        {folder / "missing", std::make_error_code(std::errc::no_such_file_or_directory)},
        {folder / "fifo", files::notRegularFile()},
        {folder.path(), files::notRegularFile()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            FileView::open(c.path, "Cannot read the library", spare);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), c.error);
            EXPECT_NE(std::string_view(error.what()).find("Cannot read the library"),
                      std::string_view::npos);
            EXPECT_EQ(error.path1(), c.path);
        }
    }
}

}  // namespace
}  // namespace quorvel::test
