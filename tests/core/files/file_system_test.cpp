// The file layer on real files in a folder of its own: reading whole up to
// a limit, the kinds of files, and making a file whole or not at all.
#include "core/files/file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define SAMMELBILDER_POSIX_FILES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder, made before its body and removed afterwards, with helpers to
// write files and list what is there. Tests can therefore reuse file names and check the folder's
// complete contents.
class FileSystem : public testing::Test {
protected:
    void SetUp() override
    {
        // Two random numbers in the name keep test processes running at the same time out of each
        // other's folders.
        std::random_device entropy;
        Folder_ = fs::temp_directory_path() / ("sammelbilder-files-" + std::to_string(entropy()) + "-" +
                                               std::to_string(entropy()));
        fs::create_directories(Folder_);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw when the folder can't be removed, so
        // cleanup does not fail a test.
        std::error_code ignored;
        fs::remove_all(Folder_, ignored);
    }

    // `name` (UTF-8) in the test's folder.
    std::string File(const std::string& name) const { return Utf8Path(Folder_) + "/" + name; }

    void Put(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps bytes such as \r\n unchanged on Windows. An existing file is
        // truncated, and the stream closes on return, so a following read sees the full content.
        std::ofstream out(NativePath(File(name)), std::ios::binary);
        out << bytes;
    }

    // The names in the folder, to see that nothing temporary stays behind.
    std::vector<std::string> Names() const
    {
        // Directory order is unspecified; a comparison with more than one name would need sorting
        // first.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder_))
            names.push_back(Utf8Path(entry.path().filename()));
        return names;
    }

    fs::path Folder_;
};

TEST_F(FileSystem, ReadsWholeUpToTheLimit)
{
    struct TCase {
        const char* What;
        std::string Bytes;
        std::size_t Limit;
        TReadFault Fault;
    };
    // The limit is inclusive: 3 bytes pass with limit 3, and 4 are too long. The string with a
    // zero byte needs its explicit length 4, since construction from the literal alone would stop
    // at that zero.
    const std::vector<TCase> cases = {
        {"empty", "", 3, TReadFault::None},
        {"exactly the limit", "abc", 3, TReadFault::None},
        {"one byte past it", "abcd", 3, TReadFault::TooLong},
        {"bytes that are no text", std::string("\0\xff\r\n", 4), 10, TReadFault::None},
        {"larger than any first buffer", std::string(300 * 1024, 'x'), 300 * 1024, TReadFault::None},
        {"larger than that and the limit", std::string(300 * 1024 + 1, 'x'), 300 * 1024, TReadFault::TooLong},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Put("liste.txt", c.Bytes);
        const TFileRead file = ReadWholeFile(File("liste.txt"), c.Limit);
        EXPECT_EQ(file.Fault, c.Fault);
        // A file that is too long yields no bytes at all, not its first part.
        EXPECT_EQ(file.Bytes, c.Fault == TReadFault::None ? c.Bytes : std::string());
        std::istringstream stream(c.Bytes);
        const TFileRead streamed = ReadWholeStream(stream, c.Limit);
        EXPECT_EQ(streamed.Fault, c.Fault);
        EXPECT_EQ(streamed.Bytes, file.Bytes);
    }
}

TEST_F(FileSystem, ASmallFileTakesASmallBuffer)
{
    Put("klein.txt", "Fehlen: 1, 2, 3\n");
    const TFileRead file = ReadWholeFile(File("klein.txt"));
    ASSERT_EQ(file.Fault, TReadFault::None);
    EXPECT_EQ(file.Bytes, "Fehlen: 1, 2, 3\n");
    // The file has 16 bytes, so the capacity must follow the content and not a large fixed buffer;
    // the stream below gets a looser bound.
    EXPECT_LT(file.Bytes.capacity(), 4096u);
    std::istringstream stream("Fehlen: 1\n");
    EXPECT_LT(ReadWholeStream(stream).Bytes.capacity(), 1024u * 1024u);
}

TEST_F(FileSystem, TellsWhatAPathNames)
{
    Put("datei", "x");
    fs::create_directory(NativePath(File("ordner")));
    struct TCase {
        std::string Name;
        TFileKind Kind;
        TReadFault Fault;
    };
    // A path below a missing folder counts as missing too. Missing is an ordinary answer here: the
    // error code stays clear.
    for (const TCase& c : std::vector<TCase>{{"datei", TFileKind::Regular, TReadFault::None},
                                             {"ordner", TFileKind::Folder, TReadFault::Folder},
                                             {"fehlt", TFileKind::Missing, TReadFault::Missing},
                                             {"fehlt/auch", TFileKind::Missing, TReadFault::Missing}}) {
        SCOPED_TRACE(c.Name);
        std::error_code error;
        EXPECT_EQ(KindOf(File(c.Name), error), c.Kind);
        EXPECT_FALSE(error);
        EXPECT_EQ(ReadWholeFile(File(c.Name)).Fault, c.Fault);
        EXPECT_EQ(ReadFileStart(File(c.Name), 4).Fault, c.Fault);
    }
    // Asking for 100 bytes of a one-byte file is no fault; the result holds what is there.
    const TFileRead start = ReadFileStart(File("datei"), 100);
    EXPECT_EQ(start.Bytes, "x");
    EXPECT_EQ(start.Size, 1u);
}

TEST_F(FileSystem, ANewFileIsPlacedWholeOrLeavesNothing)
{
    const std::string target = File("Sammlung für Jörg.json");
    {
        TNewFile file(target);
        file.Write("erst");
        // Written bytes must not appear under the target name before the file is placed.
        EXPECT_EQ(ReadWholeFile(target).Fault, TReadFault::Missing);
    }
    EXPECT_TRUE(Names().empty()) << "a file never placed is removed";

    {
        TNewFile file(target);
        file.Write("eins");
        EXPECT_TRUE(file.PlaceUnlessTaken());
    }
    {
        TNewFile file(target);
        file.Write("zwei");
        // The refused file goes away at the end of its scope, and the first content stays, as the
        // checks below confirm.
        EXPECT_FALSE(file.PlaceUnlessTaken()) << "the name is taken";
    }
    EXPECT_EQ(ReadWholeFile(target).Bytes, "eins");
    {
        TNewFile file(target);
        file.TakePermissionsOf(target);
        file.Write("drei");
        file.PlaceReplacing();
    }
    EXPECT_EQ(ReadWholeFile(target).Bytes, "drei");
    // One name is left after all four attempts, so neither the refused nor the replacing file left
    // a temporary one.
    EXPECT_EQ(Names(), std::vector<std::string>{"Sammlung für Jörg.json"});
}

TEST_F(FileSystem, OnlyAFileNoOneIsMakingIsRemoved)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in the browser a module is the only program at its files, and files have no locks";
#endif
    // This object must outlive the next two checks, because its being alive is what makes the
    // removal fail.
    TNewFile held(File("sammlung.db"));
    EXPECT_FALSE(RemoveIfUnheld(held.Path()));
    EXPECT_EQ(ReadWholeFile(held.Path()).Fault, TReadFault::None);
    // Put has closed this file by the time it returns, so nothing holds it and removal succeeds.
    Put(".sammlung.db.neu-abcdef", "übrig");
    EXPECT_TRUE(RemoveIfUnheld(File(".sammlung.db.neu-abcdef")));
    EXPECT_EQ(ReadWholeFile(File(".sammlung.db.neu-abcdef")).Fault, TReadFault::Missing);
    // With no file to remove the answer is false, the same as for a held one.
    EXPECT_FALSE(RemoveIfUnheld(File("fehlt")));
}

// FIFOs, permissions and a second thread: where the system has them.
#ifdef SAMMELBILDER_POSIX_FILES
TEST_F(FileSystem, AFifoIsNeverWaitedForWhereOnlyARegularFileIsRead)
{
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    std::error_code error;
    EXPECT_EQ(KindOf(File("fifo"), error), TFileKind::Other);
    // Nothing writes to the FIFO yet, so an ordinary blocking open for reading would hang the test
    // here.
    EXPECT_EQ(ReadFileStart(File("fifo"), 100).Fault, TReadFault::NotRegular);
    // Read whole, a FIFO gives what its writer writes, as a shell's <(…) does.
    std::thread writer([&] {
        // Opening a FIFO for writing blocks until a reader opens it, hence the separate thread;
        // ReadWholeFile below is that reader. Closing the descriptor gives the reader its end of
        // file.
        const int fd = ::open(File("fifo").c_str(), O_WRONLY);
        EXPECT_EQ(::write(fd, "Fehlen: 7\n", 10), 10);
        ::close(fd);
    });
    const TFileRead read = ReadWholeFile(File("fifo"));
    // The thread must be joined before it is destroyed, or the program terminates.
    writer.join();
    EXPECT_EQ(read.Fault, TReadFault::None);
    EXPECT_EQ(read.Bytes, "Fehlen: 7\n");
}

TEST_F(FileSystem, AReplacedFileKeepsItsPermissions)
{
    Put("export.json", "alt");
    ::chmod(File("export.json").c_str(), 0640);
    // The permissions are taken while the old file still exists, since placing puts the new file
    // under its name.
    TNewFile file(File("export.json"));
    file.TakePermissionsOf(File("export.json"));
    file.Write("neu");
    file.PlaceReplacing();
    struct stat status {};
    ASSERT_EQ(::stat(File("export.json").c_str(), &status), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}
#endif

}  // namespace
