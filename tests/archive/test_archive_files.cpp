// SPDX-License-Identifier: GPL-3.0-or-later
// Archive files: the record layout, loading damaged and foreign files, and saves that never tear a file.
#include "archive/archive_files.h"
#include "archive/system_error.h"
#include "session/archive_store.h"
#include "support/archive_fixture.h"
#include "support/other_user.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::test;

namespace {

// Goes through the program's own loading into a fresh state, so what a test sees is what a start
// of the program would see. Archives that the folder lacks count as empty.
GameArchive loaded(const QDir& folder, GameKind game = GameKind::Game649) {
    RunState state;
    LoadAllArchives(state, folder);
    return state.archive(game);
}

// Lowers the largest file this process may write, as a full disk would, until it goes out of scope.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with EFBIG instead, and the save can report it. The limit holds for
    // the whole process, so keep the scope short.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // The hard limit stays as it was, because a process without privileges may raise its soft
        // limit back up to the hard one but may not raise the hard one.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes first and the handler after it, so at no moment is the small limit in force
    // with the default action that would end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A save of one record into `slot` that, once inside (its locks held), says so on `inside` and waits
// for `release` before it goes on: it holds every other save of the file out meanwhile.
ArchiveChange heldStore(int slot, QSemaphore& inside, QSemaphore& release) {
    // The semaphores are captured by reference and must outlive the save. The slot is copied,
    // since it is gone once this function returns.
    return [slot, &inside, &release](GameArchive& current) {
        inside.release();
        release.acquire();
        // The draw number equals the slot, and the year is what makes the slot count as occupied
        // when the archive is loaded again.
        current.Slots[slot] = record(2021, quint16(slot), 1, {1, 2, 3, 4, 5, 6});
        return QString();
    };
}

// Starts a plain save of one record into `slot` on a thread of its own.
std::unique_ptr<QThread> startStore(const QDir& folder, int slot, SaveResult& result) {
    // The folder and the slot are copied into the thread, but the result is written through a
    // reference: it has to live until the thread ends and may be read after wait() has returned
    // true. The caller also has to wait before it lets the thread object go, since destroying a
    // running QThread aborts the program.
    std::unique_ptr<QThread> thread(QThread::create([folder, slot, &result] {
        result = SaveArchiveChange(GameKind::Game649, folder, [slot](GameArchive& current) {
            current.Slots[slot] = record(2021, quint16(slot), 1, {1, 2, 3, 4, 5, 6});
            return QString();
        });
    }));
    thread->start();
    return thread;
}

// The second save, started while the first holds the file: it may not end before the first is let go,
// unless it is refused; either way no record is lost.
void checkSecondSaveWaited(QThread& second, const SaveResult& secondResult, const std::function<void()>& letGo,
                           const QDir& folder, bool firstSaved) {
    // True if the second save ended within 300 ms, while the first was still being held. This is
    // the case that is allowed for a refusal alone.
    const bool endedEarly = second.wait(300);
    // Comes before the first check that could leave this function, so a failure does not leave the
    // first save waiting for good.
    letGo();
    QVERIFY(second.wait(20000));
    // Read after the thread has ended, so the result is complete. An early end with a successful
    // result would mean that both saves were inside at once.
    QVERIFY2(!endedEarly || !secondResult, "a second save ended while the first held the file");
    const GameArchive after = loaded(folder);
    // The first save writes slot 1 and the second slot 2. Had the second read the file before the
    // first wrote it, its image would lack slot 1 and wipe out that record.
    QCOMPARE(after.Slots[1].isOccupied(), firstSaved);
    QCOMPARE(after.Slots[2].isOccupied(), bool(secondResult));
    // Two refusals would satisfy the checks above with nothing saved, so at least one of the saves
    // has to succeed.
    QVERIFY2(firstSaved || secondResult, qPrintable(secondResult.Error));
}

} // namespace

// Root passes the permission checks that stop other users, so several tests ask geteuid() and
// either take another route or skip. A run as root and a run as a plain user therefore cover
// different cases.
class TestArchiveFiles : public QObject {
    Q_OBJECT

private slots:
    void recordLayoutIsLittleEndian() {
        // Nine fields of two bytes, low byte first: cf 07 is 0x07cf, or 1999, then draw 5, drawing
        // 1 and the numbers from 04 00 to 29 00, which is 41. A record is thus 18 bytes long.
        const QByteArray bytes = QByteArray::fromHex("cf0705000100040009001100170026002900");
        const DrawRecord decoded = decodeDrawRecord(reinterpret_cast<const uchar*>(bytes.constData()));
        QCOMPARE(decoded, record(1999, 5, 1, {4, 9, 17, 23, 38, 41}));

        // 65535 has to survive as an unsigned 16-bit value, and 256, stored as 00 01, shows a
        // swapped byte order at once. Encoding does not care whether the numbers suit a game.
        const DrawRecord extremes = record(65535, 999, 4, {0, 50, 256, 65535, 1, 35});
        uchar encoded[DrawRecordSize];
        encodeDrawRecord(extremes, encoded);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(encoded), DrawRecordSize), recordBytes(extremes));
    }

    void loadTakesTheFileAsItStands_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("recordCount");

        const DrawRecord drawing = record(1999, 5, 1, {4, 9, 17, 23, 38, 41});
        // The 15001 slots of 18 bytes take 270018 bytes, so 29982 bytes of tail follow. They are
        // not zero, so reading them as further slots would show in the count.
        QByteArray longFile = imageOf({{15000, drawing}});
        longFile.append(QByteArray(300000 - longFile.size(), '\x7f'));

        QTest::newRow("no file") << false << QByteArray() << 0;
        QTest::newRow("empty file") << true << QByteArray() << 0;
        // The count is one more than the last slot with a year, not the number of drawings. A year
        // alone is enough to make a slot count.
        QTest::newRow("one slot, year set") << true << recordBytes(record(1999, 0, 0, {})) << 1;
        // Without a year the slot is empty, whatever its numbers say.
        QTest::newRow("one slot, year 0, numbers set")
            << true << recordBytes(record(0, 5, 1, {1, 2, 3, 4, 5, 6})) << 0;
        // The 15000 empty slots before the drawing are counted too.
        QTest::newRow("only slot 15000") << true << imageOf({{15000, drawing}}) << 15001;
        // Two drawings, but the last one stands in slot 10, so the count is 11.
        QTest::newRow("slots 0 and 10") << true << imageOf({{0, drawing}, {10, drawing}}) << 11;
        QTest::newRow("300000 bytes, tail ignored") << true << longFile << 15001;
    }

    void loadTakesTheFileAsItStands() {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, bytes);
        QFETCH(int, recordCount);

        QTemporaryDir folder;
        if (fileExists)
            writeFile(folder.path(), QStringLiteral("649.dat"), bytes);

        RunState state;
        LoadAllArchives(state, folder.path());
        QCOMPARE(int(state.archive(GameKind::Game649).RecordCount), recordCount);
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   %1 записа").arg(recordCount));
        // The other two archives have no files in this folder, and that reads as no records, not
        // as an error text.
        QCOMPARE(state.StatusTexts[1], QStringLiteral("6/42   0 записа"));
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   0 записа"));
        // Three games fill the first three texts; loading leaves the other two alone.
        QVERIFY(state.StatusTexts[3].isEmpty() && state.StatusTexts[4].isEmpty());
    }

    void shortFileFillsOnlyTheBytesItHolds() {
        QTemporaryDir folder;
        std::map<int, DrawRecord> records;
        for (int slot = 0; slot <= 5; ++slot)
            records[slot] = record(2000 + slot, 10, 2, {11, 12, 13, 14, 15, 16});
        // Six records need 108 bytes and the image is cut at 100. Slots 0 to 4 take 90 of them,
        // which leaves ten bytes for slot 5: the year, the draw, the drawing and two numbers.
        writeFile(folder.path(), QStringLiteral("535.dat"), imageOf(records, 100));

        const GameArchive archive = loaded(folder.path(), GameKind::Game535);
        for (int slot = 0; slot <= 4; ++slot)
            QCOMPARE(archive.Slots[slot], records[slot]);
        // 100 bytes end after the fifth field of slot 5.
        QCOMPARE(archive.Slots[5], record(2005, 10, 2, {11, 12, 0, 0, 0, 0}));
        // Nothing in the file reaches this slot, so it must stay blank and not repeat bytes read
        // earlier.
        QCOMPARE(archive.Slots[6], DrawRecord{});
        // The cut record still has its year, so slot 5 counts.
        QCOMPARE(int(archive.RecordCount), 6);
    }

    void unreadableFileLoadsAsEmpty() {
        QTemporaryDir folder;
        // A folder under an archive's name can be opened by some calls but not read as a file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("642.dat")));
        QCOMPARE(
            mkfifo(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("535.dat"))).constData(),
                   0600),
            0); // reading a pipe with no writer would block
        // A sound archive beside the two bad ones: they must not stop its loading. Slot 3 is the
        // last with a year, so its count is 4.
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf({{3, record(1960, 1, 1, {})}}));

        RunState state;
        LoadAllArchives(state, folder.path());
        QCOMPARE(int(state.archive(GameKind::Game642).RecordCount), 0);
        QCOMPARE(int(state.archive(GameKind::Game535).RecordCount), 0);
        QCOMPARE(int(state.archive(GameKind::Game649).RecordCount), 4);
    }

    void saveWritesTheWholeImage_data() {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<qsizetype>("sizeAfter");

        QTest::newRow("no file") << QByteArray() << ArchiveImageSize;
        // The 0x55 bytes are not zero, so any old byte left inside the image would show when it is
        // compared.
        QTest::newRow("short file") << QByteArray(100, '\x55') << ArchiveImageSize;
        QTest::newRow("exact file") << QByteArray(ArchiveImageSize, '\x55') << ArchiveImageSize;
        QTest::newRow("300000 bytes") << QByteArray(300000, '\x55') << qsizetype(300000);
        // The tail repeats every 251 bytes, which fits no power of two. A block copied from the
        // wrong offset or written twice would therefore not match, as it might with one repeated
        // byte.
        QByteArray longTail(ArchiveImageSize + 200000, '\0');
        for (qsizetype i = ArchiveImageSize; i < longTail.size(); ++i)
            longTail[i] = char(i % 251);
        QTest::newRow("tail of 200000 bytes") << longTail << longTail.size();
    }

    void saveWritesTheWholeImage() {
        QFETCH(QByteArray, before);
        QFETCH(qsizetype, sizeAfter);

        QTemporaryDir folder;
        // Null and empty differ here: a null array means that no file is made, while an empty one
        // would make a file of no bytes.
        if (!before.isNull())
            writeFile(folder.path(), QStringLiteral("642.dat"), before);

        // The first and the last slot, so both ends of the image are checked.
        const std::map<int, DrawRecord> records = {{0, record(1995, 1, 1, {1, 2, 3, 4, 5, 42})},
                                                   {15000, record(2026, 999, 4, {7, 8, 9, 10, 11, 12})}};
        GameArchive archive;
        for (const auto& [slot, r] : records)
            archive.Slots[slot] = r;

        const SaveResult result = SaveArchive(archive, GameKind::Game642, folder.path());
        QVERIFY2(result, qPrintable(result.Error));

        const QByteArray after = readFile(folder.path(), QStringLiteral("642.dat"));
        QCOMPARE(after.size(), sizeAfter);
        // The slots between the two records have to be written as well, as blanks over whatever
        // stood there.
        QCOMPARE(after.left(ArchiveImageSize), imageOf(records));
        QCOMPARE(after.mid(ArchiveImageSize), before.mid(ArchiveImageSize)); // a longer file keeps its tail
        // The temporary file has to be gone after a save that went well. Names that begin with a
        // dot are not listed unless QDir::Hidden is asked for.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("642.dat")});
    }

    void failedSaveLeavesTheOldFileWhole() {
        QTemporaryDir folder;
        const QByteArray before = imageOf({{0, record(1989, 1, 1, {1, 2, 3, 4, 5, 0})}});
        writeFile(folder.path(), QStringLiteral("535.dat"), before);

        GameArchive archive = loaded(folder.path(), GameKind::Game535);
        archive.Slots[1] = record(1989, 2, 1, {6, 7, 8, 9, 10, 0});
        // Declared outside the block so that the limit is lifted before the checks run and the
        // file is read back.
        SaveResult result;
        {
            // The limit of 1000 bytes is far below the 270018 of an image, so the write breaks off
            // partway. Written straight over the old file, that would have torn it.
            const FileSizeLimit fullDisk(1000);
            result = SaveArchive(archive, GameKind::Game535, folder.path());
        }
        QVERIFY(!result);
        // EFBIG is the error of a write beyond the limit, and the message has to carry its text as
        // well as the name of the file.
        QVERIFY2(result.Error.contains(QStringLiteral("535.dat")) &&
                     result.Error.contains(systemErrorText(EFBIG)),
                 qPrintable(result.Error));
        QCOMPARE(readFile(folder.path(), QStringLiteral("535.dat")), before);
        // A failed save clears up the partial file it had begun.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("535.dat")});
    }

    void saveIntoMissingFolderFails() {
        QTemporaryDir parent;
        // The folder is named but not made: a save does not create it, and the error still names
        // the archive the user tried to save.
        const QDir missing(QDir(parent.path()).filePath(QStringLiteral("gone")));
        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, missing);
        QVERIFY(!result);
        QVERIFY2(result.Error.contains(QStringLiteral("649.dat")), qPrintable(result.Error));
    }

    // A writable file in a folder where no new file can be made is written in place, tail and all.
    // Root may make files anywhere, so this runs for other users only.
    void writableFileInAReadOnlyFolderIsSavedInPlace() {
        if (geteuid() == 0)
            QSKIP("root can write into any folder");
        QTemporaryDir folder;
        const QByteArray tail("beyond the image");
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf({}) + tail);
        // Read and search without write: the archive can be found and opened, but no name can be
        // added to the folder or replaced in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));

        GameArchive archive;
        archive.Slots[2] = record(2021, 5, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, folder.path());
        // Given back before the first check, because a failed check leaves the test and the
        // temporary folder could then not be emptied.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(result, qPrintable(result.Error));
        // The text after the image stays in its place although the file was changed in itself and
        // not built anew.
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), archiveImage(archive) + tail);
    }

    // What stands under the archive's name and must not be replaced; "@" is the folder's path.
    void saveRefusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("link"); // what 649.dat links to; empty: 649.dat is `made` itself
        QTest::addColumn<QString>("made"); // "fifo", "folder" or "" for nothing
        QTest::addColumn<QString>("reason");

        // Replacing any of these by a regular file would destroy what the user set up, and opening
        // a pipe could block. A link to nothing gets a reason of its own, since there is nothing
        // behind it to judge.
        const struct {
            const char* name;
            const char* link;
            const char* made;
            const char* reason;
        } rows[] = {
            {"link to a pipe", "@/pipe", "fifo", "не е обикновен файл"},
            {"link to a device", "/dev/null", "", "не е обикновен файл"},
            {"link to a full device", "/dev/full", "", "не е обикновен файл"},
            {"link to nothing", "@/gone", "", "не съществува"},
            {"a folder", "", "folder", "не е обикновен файл"},
            {"a pipe", "", "fifo", "не е обикновен файл"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.link) << QString::fromLatin1(row.made)
                                    << QString::fromUtf8(row.reason);
    }

    void saveRefusesWhatItCannotRead() {
        QFETCH(QString, link);
        QFETCH(QString, made);
        QFETCH(QString, reason);

        QTemporaryDir folder;
        const QDir dir(folder.path());
        // "@/pipe" becomes a path inside the temporary folder, while /dev/null has no "@" and
        // stays as it is.
        link.replace(QLatin1Char('@'), folder.path());
        // A link into the folder has its target made at the place it points to; in the other cases
        // what is made stands under 649.dat itself. With a device or a missing target nothing is
        // made, so the path goes unused.
        const QString madePath =
            link.startsWith(folder.path()) ? link : dir.filePath(QStringLiteral("649.dat"));
        if (made == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(madePath).constData(), 0600), 0);
        else if (made == QLatin1String("folder"))
            QVERIFY(dir.mkdir(QStringLiteral("649.dat")));
        if (!link.isEmpty())
            QVERIFY(QFile::link(link, dir.filePath(QStringLiteral("649.dat"))));
        const QFileInfo before(dir.filePath(QStringLiteral("649.dat")));

        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, dir);
        // Declined is kept apart from this kind of failure, so both are checked.
        QVERIFY(!result && !result.Declined);
        QVERIFY2(result.Error.contains(reason) && result.Error.contains(QStringLiteral("649.dat")),
                 qPrintable(result.Error));
        const QFileInfo after(dir.filePath(QStringLiteral("649.dat")));
        // A refusal must leave the same kind of thing under the name: a link is still a link with
        // the same target, and a folder is still a folder.
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        if (!link.isEmpty())
            QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QVERIFY(!QFileInfo(link).isFile()); // nothing made where the link points
    }

    // One file reached by two names: a save through the link and a save through the file's own name
    // take the same locks, so the second waits for the first.
    void twoNamesOfOneFileShareTheirLock() {
        QTemporaryDir folder;
        const QDir a(folder.path());
        QVERIFY(a.mkdir(QStringLiteral("b")));
        const QDir b(a.filePath(QStringLiteral("b")));
        writeFile(a, QStringLiteral("649.dat"), imageOf({}));
        // The link is relative, so it is resolved from inside b and leads to the file one level
        // up. A lock named after the path as given would differ between the two folders.
        QVERIFY(QFile::link(QStringLiteral("../649.dat"), b.filePath(QStringLiteral("649.dat"))));

        // Both start at zero, so each acquire() waits for the matching release() in the other
        // thread.
        QSemaphore inside, release;
        SaveResult first;
        std::unique_ptr<QThread> holder(QThread::create(
            [&] { first = SaveArchiveChange(GameKind::Game649, a, heldStore(1, inside, release)); }));
        holder->start();
        // Once this returns, the first save is inside its change and holds its locks. Starting the
        // second earlier would leave it to chance which of them came first.
        inside.acquire();
        SaveResult second;
        const std::unique_ptr<QThread> other = startStore(b, 2, second);
        // Letting go also waits for the holder to end, so its result may be read on the next line
        // and its image is on the disk.
        checkSecondSaveWaited(*other, second, [&] { release.release(); holder->wait(); }, a, true);
        QVERIFY2(first, qPrintable(first.Error));
        // The save through the link changed the file behind it; replacing the link by a file would
        // have split the two names.
        QVERIFY(QFileInfo(b.filePath(QStringLiteral("649.dat"))).isSymLink());
    }

    // A save that can make no lock file beside the archive changes it in place under the file's own
    // lock; a save that replaces the file takes that lock too. The first runs in a child process that
    // can make no file in the folder (another user as root, a read-only folder otherwise).
    void inPlaceAndReplacingSavesExcludeEachOther() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf({}));
        const bool root = geteuid() == 0;
        const QByteArray archiveName = QFile::encodeName(dir.filePath(QStringLiteral("649.dat")));
        // Anyone may write to the archive itself, so what stops the child from making files is the
        // folder alone.
        QCOMPARE(chmod(archiveName.constData(), 0666), 0);
        const QByteArray folderName = QFile::encodeName(folder.path());
        // As root, 0755 keeps the other user from making files in root's folder. A plain user owns
        // the folder, so the write bit has to be taken from the owner too, hence 0500.
        QCOMPARE(chmod(folderName.constData(), root ? 0755 : 0500), 0);
        // A temporary folder under a folder closed to other users (mktemp -d) keeps the archive from nobody.
        if (root && !userCanReach(Nobody, archiveName.constData(), R_OK | W_OK))
            QSKIP(nobodyCannotReach(archiveName).constData());

        // Pipes do the work of the semaphores, which would not be shared after fork(). The child
        // reports on the first pipe and waits on the second.
        int inside[2], release[2];
        QCOMPARE(pipe(inside), 0);
        QCOMPARE(pipe(release), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The group is changed first, because the process has no right to change it once it
            // has given up root. The exit codes tell the failures apart: 3 for the change of user,
            // 4 for the pipes and 1 for a refused save.
            if (root && (setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0))
                _exit(3);
            const SaveResult saved = SaveArchiveChange(GameKind::Game649, dir, [&](GameArchive& current) {
                char byte = 'x';
                // The byte goes out from inside the change, with the locks held, and the read then
                // blocks until the parent answers.
                if (write(inside[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1)
                    _exit(4);
                current.Slots[1] = record(2021, 1, 1, {1, 2, 3, 4, 5, 6});
                return QString();
            });
            if (!saved)
                fprintf(stderr, "%s\n", qPrintable(saved.Error));
            // _exit() leaves without unwinding, so the child's copy of the temporary folder object
            // does not delete the folder the parent still uses, and the child does not go on with
            // the tests.
            _exit(saved ? 0 : 1);
        }
        // With the parent's copy of the writing end closed, a child that dies early gives an end
        // of file, and the read below returns 0 instead of blocking for good.
        close(inside[1]);
        close(release[0]);
        char byte = 0;
        const bool childInside = read(inside[0], &byte, 1) == 1;
        // The folder is opened up again after the child has its lock and before the second save
        // starts, so that this one can make its files and replace the archive.
        QCOMPARE(chmod(folderName.constData(), 0700), 0);
        int status = 0;
        if (!childInside) {
            // Collects the child, so that its status can be shown and no dead process is left
            // behind. The status is the raw value from waitpid(), not the plain exit code.
            waitpid(child, &status, 0);
            QFAIL(qPrintable(QStringLiteral("the first save never held the file (exit %1)").arg(status)));
        }
        SaveResult second;
        const std::unique_ptr<QThread> other = startStore(dir, 2, second);
        // Sends the byte the child waits for, then waits for its end, so that its record is on the
        // disk before the second save is judged. The odd cast quiets the warning about an unused
        // result.
        const auto letGo = [&] {
            (void)!write(release[1], &byte, 1);
            waitpid(child, &status, 0);
        };
        // The first save is taken as successful here; slot 1 in the loaded archive and the exit
        // code below have to bear that out.
        checkSecondSaveWaited(*other, second, letGo, dir, true);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        close(inside[0]);
        close(release[1]);
    }

    // A link another user could have planted or swapped is not written through, in any folder; the
    // file it points to stays as it was. `owner` -1 is this user; rows that give a link or a folder to
    // another user need root.
    void linksOthersControlAreNotFollowed_data() {
        QTest::addColumn<int>("linkOwner");
        QTest::addColumn<int>("folderOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("refusal"); // empty: written through

        // Nobody else can change a private folder, so the user's own link is followed.
        QTest::newRow("own link") << -1 << -1 << 0700 << QString();
        QTest::newRow("root's link") << 0 << -1 << 0700 << QString();
        // The sticky bit lets others add names but not remove or rename a link they do not own, so
        // this link cannot have been swapped.
        QTest::newRow("own link, sticky shared folder") << -1 << -1 << 01777 << QString();
        QTest::newRow("another user's link") << 4321 << -1 << 0700 << QStringLiteral("връзка на друг потребител");
        QTest::newRow("another user's link, sticky shared folder")
            << 4321 << -1 << 01777 << QStringLiteral("връзка на друг потребител");
        // Without the sticky bit anyone may delete the link and put another in its place, so
        // owning it proves nothing.
        QTest::newRow("own link, folder others can write")
            << -1 << -1 << 0777 << QStringLiteral("друг потребител може да пише");
        // Write permission for the group is enough for a refusal, even with the folder closed to
        // the rest.
        QTest::newRow("own link, group can write") << -1 << -1 << 0770 << QStringLiteral("друг потребител може да пише");
        // The mode gives others no write permission, but the owner of a folder can change its
        // entries and its mode at will.
        QTest::newRow("own link, another user's folder")
            << -1 << 4321 << 0755 << QStringLiteral("друг потребител може да пише");
    }

    void linksOthersControlAreNotFollowed() {
        QFETCH(int, linkOwner);
        QFETCH(int, folderOwner);
        QFETCH(int, folderMode);
        QFETCH(QString, refusal);
        const uid_t self = geteuid();
        // A row with root's link needs no change of owner when the test itself runs as root. Any
        // other change of owner needs root, so those rows are skipped for plain users.
        if ((linkOwner >= 0 && uid_t(linkOwner) != self) || folderOwner >= 0) {
            if (self != 0)
                QSKIP("giving a link or a folder to another user takes root");
        }

        QTemporaryDir top;
        const QDir outer(top.path());
        // The target lies outside the folder under test, so the owner and mode set below concern
        // the link's folder alone.
        writeFile(outer, QStringLiteral("target"), imageOf({}));
        QVERIFY(outer.mkdir(QStringLiteral("links")));
        const QDir links(outer.filePath(QStringLiteral("links")));
        const QByteArray linkName = QFile::encodeName(links.filePath(QStringLiteral("649.dat")));
        QVERIFY(QFile::link(outer.filePath(QStringLiteral("target")), links.filePath(QStringLiteral("649.dat"))));
        // lchown() changes the link itself, where chown() would follow it to the target. A group
        // of -1 leaves the group alone.
        if (linkOwner >= 0)
            QCOMPARE(lchown(linkName.constData(), uid_t(linkOwner), gid_t(-1)), 0);
        const QByteArray folderName = QFile::encodeName(links.path());
        if (folderOwner >= 0)
            QCOMPARE(chown(folderName.constData(), uid_t(folderOwner), gid_t(-1)), 0);
        // Comes after the link is in place, so that the setup does not depend on the mode under
        // test.
        QCOMPARE(chmod(folderName.constData(), mode_t(folderMode)), 0);

        GameArchive archive;
        archive.Slots[0] = record(2021, 1, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, links);
        // Opened again before the checks, so that the folder can be cleared away even if one of
        // them fails.
        chmod(folderName.constData(), 0700);
        if (refusal.isEmpty()) {
            QVERIFY2(result, qPrintable(result.Error));
            QCOMPARE(readFile(outer, QStringLiteral("target")), archiveImage(archive));
        } else {
            QVERIFY(!result);
            QVERIFY2(result.Error.contains(refusal), qPrintable(result.Error));
            QCOMPARE(readFile(outer, QStringLiteral("target")), imageOf({}));
        }
        // Holds for both outcomes: a save that goes through writes to the target and leaves the
        // link, and a refused one does not replace the link by a file.
        QVERIFY(QFileInfo(links.filePath(QStringLiteral("649.dat"))).isSymLink());
    }

    // A reader may lock the archive however it likes with flock(); a save neither waits for it nor
    // is refused.
    void readersFlockHoldsNoSaveUp() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf({}));
        const int reader = open(QFile::encodeName(dir.filePath(QStringLiteral("649.dat"))).constData(), O_RDONLY);
        QVERIFY(reader >= 0);
        // flock() belongs to the open file, not to the process, so this lock would hold up a save
        // in this same process if that save used flock() on the archive. It lasts until the
        // descriptor is closed below.
        QCOMPARE(flock(reader, LOCK_EX | LOCK_NB), 0);
        QElapsedTimer timer;
        timer.start();
        GameArchive archive;
        archive.Slots[0] = record(2021, 1, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, dir);
        close(reader);
        QVERIFY2(result, qPrintable(result.Error));
        // A save that waited the full time for the lock and then went on regardless would also
        // succeed, so the time is checked and not just the result.
        QVERIFY(timer.elapsed() < SaveLockWaitMs / 2);
        QCOMPARE(readFile(dir, QStringLiteral("649.dat")), archiveImage(archive));
    }

    // A file with a second name is changed in itself, so both names see the change: an archive, a
    // whole file shorter or longer than before.
    void hardLinkedFileChangesUnderEveryName() {
        QTemporaryDir folder;
        const QDir a(folder.path());
        QVERIFY(a.mkdir(QStringLiteral("b")));
        const QDir b(a.filePath(QStringLiteral("b")));
        const QByteArray tail("beyond the image");
        writeFile(a, QStringLiteral("649.dat"), imageOf({}) + tail);
        // Both names now lead to one inode. A save that put a new file under the first name would
        // leave the second with the old contents.
        QCOMPARE(link(QFile::encodeName(a.filePath(QStringLiteral("649.dat"))).constData(),
                      QFile::encodeName(b.filePath(QStringLiteral("649.dat"))).constData()),
                 0);
        GameArchive archive;
        archive.Slots[3] = record(2021, 3, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult saved = SaveArchive(archive, GameKind::Game649, a);
        QVERIFY2(saved, qPrintable(saved.Error));
        QCOMPARE(readFile(b, QStringLiteral("649.dat")), archiveImage(archive) + tail);
        struct stat first {}, second {};
        QCOMPARE(stat(QFile::encodeName(a.filePath(QStringLiteral("649.dat"))).constData(), &first), 0);
        QCOMPARE(stat(QFile::encodeName(b.filePath(QStringLiteral("649.dat"))).constData(), &second), 0);
        // The same inode under both names shows that the file itself was changed; equal contents
        // alone could also come from two files.
        QCOMPARE(first.st_ino, second.st_ino);

        writeFile(a, QStringLiteral("kavro.conf"), QByteArray("[window]\ngame=6/49\n"));
        QCOMPARE(link(QFile::encodeName(a.filePath(QStringLiteral("kavro.conf"))).constData(),
                      QFile::encodeName(b.filePath(QStringLiteral("kavro.conf"))).constData()),
                 0);
        // The three texts shrink, grow and empty the file. The first has 9 bytes where 19 stood,
        // so without cutting the file the old line "game=6/49" would be left behind it. The last
        // leaves a file of no bytes, not a missing one.
        for (const QByteArray& next : {QByteArray("[window]\n"), QByteArray(5000, 'x'), QByteArray()}) {
            const SaveResult result = SaveWholeFile(a.filePath(QStringLiteral("kavro.conf")), next);
            QVERIFY2(result, qPrintable(result.Error));
            QCOMPARE(readFile(b, QStringLiteral("kavro.conf")), next);
        }
    }

    // What a file the user names to write to may not be; "@" is the folder. Rows that give a file or
    // a link to another user need root.
    void userFileRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("made"); // what stands under the name
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("reason");

        // The word in `made` may carry an argument after a colon: a size in bytes for a file, a
        // target for a link. Archive names are refused with nothing there and with a file of 10
        // bytes. Another .dat name, in capitals too, is refused at 270018 bytes, which is 15001
        // slots of 18 bytes.
        const struct {
            const char* row;
            const char* name;
            const char* made;
            int folderMode;
            const char* reason;
        } rows[] = {
            {"a pipe", "out.csv", "fifo", 0700, "не е обикновен файл"},
            {"a folder", "out.csv", "folder", 0700, "не е обикновен файл"},
            {"a link to a device", "out.csv", "link:/dev/null", 0700, "не е обикновен файл"},
            {"an archive's name", "649.dat", "", 0700, "файл на архив на KAVRO"},
            {"another folder's archive", "535.dat", "file:10", 0700, "файл на архив на KAVRO"},
            {"a link to an archive", "out.csv", "link:@/642.dat", 0700, "файл на архив на KAVRO"},
            {"a .dat of an archive's size", "old.DAT", "file:270018", 0700, "файл на архив на KAVRO"},
            {"another user's link", "out.csv", "otherslink:@/target", 01777, "връзка на друг потребител"},
            {"another user's file, shared sticky folder", "out.csv", "othersfile", 01777, "файл на друг потребител"},
            {"a second name, shared folder", "out.csv", "hardlink", 0777, "повече от едно име"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.row) << QString::fromLatin1(row.name) << QString::fromLatin1(row.made)
                                   << row.folderMode << QString::fromUtf8(row.reason);
    }

    void userFileRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, made);
        QFETCH(int, folderMode);
        QFETCH(QString, reason);
        // Covers both the link and the file that are given to another user.
        if (made.startsWith(QLatin1String("others")) && geteuid() != 0)
            QSKIP("giving a file or a link to another user takes root");

        QTemporaryDir top;
        const QDir outer(top.path());
        const QByteArray before("the user's own bytes\n");
        // The target and an archive stand outside the shared folder, reachable through links and a
        // second name, so the last two checks can tell whether anything was written through.
        writeFile(outer, QStringLiteral("target"), before);
        writeFile(outer, QStringLiteral("642.dat"), before);
        QVERIFY(outer.mkdir(QStringLiteral("shared")));
        const QDir dir(outer.filePath(QStringLiteral("shared")));
        const QString path = dir.filePath(name);
        const QByteArray pathName = QFile::encodeName(path);
        // Takes what follows the first colon: "link:@/642.dat" gives the path in the outer folder
        // and "file:10" gives 10, read as a size below. Without a colon it is empty and goes
        // unused.
        const QString pointed = made.section(u':', 1).replace(u'@', top.path());
        if (made == QLatin1String("fifo"))
            QCOMPARE(mkfifo(pathName.constData(), 0600), 0);
        else if (made == QLatin1String("folder"))
            QVERIFY(dir.mkdir(name));
        else if (made.startsWith(QLatin1String("file:")))
            writeFile(dir, name, QByteArray(pointed.toInt(), 'x'));
        else if (made.startsWith(QLatin1String("link:")) || made.startsWith(QLatin1String("otherslink:")))
            QVERIFY(QFile::link(pointed, path));
        else if (made == QLatin1String("othersfile"))
            writeFile(dir, name, before);
        else if (made == QLatin1String("hardlink"))
            QCOMPARE(link(QFile::encodeName(outer.filePath(QStringLiteral("target"))).constData(), pathName.constData()), 0);
        // Changes the link itself in one row and the plain file in the other, so the target keeps
        // its owner.
        if (made.startsWith(QLatin1String("others")))
            QCOMPARE(lchown(pathName.constData(), 65534, 65534), 0);
        const QByteArray folderName = QFile::encodeName(dir.path());
        QCOMPARE(chmod(folderName.constData(), mode_t(folderMode)), 0);
        // lstat() describes a link and not what it points to, so a link replaced by a file would
        // show as a new inode.
        struct stat old {};
        const bool existed = lstat(pathName.constData(), &old) == 0;

        const SaveResult result = SaveUserFile(path, QByteArray("year,draw\n"));
        QVERIFY(!result);
        // The message names the file as the user typed it, even where the reason lies in what a
        // link points to.
        QVERIFY2(result.Error.contains(reason) && result.Error.contains(name), qPrintable(result.Error));
        struct stat now {};
        // In the row with the free name 649.dat nothing stood there before, and a refusal must not
        // make the file either.
        QCOMPARE(lstat(pathName.constData(), &now) == 0, existed);
        if (existed) {
            // The same inode, size and owner mean that the entry was neither replaced nor cut
            // short nor handed over.
            QCOMPARE(now.st_ino, old.st_ino);
            QCOMPARE(now.st_size, old.st_size);
            QCOMPARE(now.st_uid, old.st_uid);
        }
        QCOMPARE(readFile(outer, QStringLiteral("target")), before);
        QCOMPARE(readFile(outer, QStringLiteral("642.dat")), before);
    }

    // The rules' other side: a user file replaces another user's file in a private folder with its
    // owner and mode kept, and a program's own file longer than it may be is refused, not replaced.
    void wholeFilesKeepOwnerAndRefuseWhatIsNotTheirs() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("out.txt"), QByteArray("old"));
        const QByteArray outName = QFile::encodeName(dir.filePath(QStringLiteral("out.txt")));
        const bool root = geteuid() == 0;
        if (root)
            QCOMPARE(chown(outName.constData(), 65534, 65534), 0);
        // 0640 is neither the 0600 usual for temporary files nor the common default of 0644, so a
        // mode that was not carried over would show.
        QCOMPARE(chmod(outName.constData(), 0640), 0);
        const SaveResult saved = SaveUserFile(dir.filePath(QStringLiteral("out.txt")), QByteArray("new\n"));
        QVERIFY2(saved, qPrintable(saved.Error));
        struct stat status {};
        QCOMPARE(stat(outName.constData(), &status), 0);
        // The new contents may come in a new file, which would belong to the user who saves; the
        // old owner has to be given back to it.
        QCOMPARE(status.st_uid, root ? uid_t(65534) : geteuid());
        // The mask drops the bits for the kind of file and leaves the permissions with the set-id
        // and sticky bits.
        QCOMPARE(status.st_mode & 07777, 0640u);
        QCOMPARE(readFile(dir, QStringLiteral("out.txt")), QByteArray("new\n"));

        // One byte over the limit of 65536 that is passed to the save below.
        const QByteArray large(64 * 1024 + 1, 'x');
        writeFile(dir, QStringLiteral("kavro.conf"), large);
        // Shows whether the change was called. It must not be: a change worked out from part of a
        // file would lose the rest when written back.
        bool asked = false;
        const SaveResult refused = SaveFileChange(dir.filePath(QStringLiteral("kavro.conf")), 64 * 1024,
                                                  [&](const QByteArray&, QByteArray& next) {
                                                      asked = true;
                                                      next = "[window]\n";
                                                      return QString();
                                                  });
        QVERIFY(!refused && !asked);
        QVERIFY2(refused.Error.contains(QStringLiteral("по-голям е от 64 KB")), qPrintable(refused.Error));
        QCOMPARE(readFile(dir, QStringLiteral("kavro.conf")), large);
    }

    // A file without any write permission is refused, for root too.
    void readOnlyFileIsRefusedForEveryone() {
        QTemporaryDir folder;
        const QByteArray before = imageOf({{0, record(1990, 1, 1, {1, 2, 3, 4, 5, 6})}});
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        // Root may write to such a file in spite of its mode, so the refusal has to come from
        // looking at the permission bits; trying to open the file would not give it.
        QVERIFY(QFile::setPermissions(QDir(folder.path()).filePath(QStringLiteral("649.dat")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, folder.path());
        QVERIFY(!result);
        QVERIFY2(result.Error.contains(QStringLiteral("само за четене")), qPrintable(result.Error));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    void linkToAFileIsWrittenThrough() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        QVERIFY(dir.mkdir(QStringLiteral("real")));
        // The target has a name of its own without .dat, so the archive is recognised by the
        // link's name.
        writeFile(dir.filePath(QStringLiteral("real")), QStringLiteral("archive"), imageOf({}));
        QVERIFY(QFile::link(QStringLiteral("real/archive"), dir.filePath(QStringLiteral("649.dat"))));

        GameArchive archive;
        archive.Slots[4] = record(2020, 4, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, dir);
        QVERIFY2(result, qPrintable(result.Error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("649.dat"))).isSymLink());
        // The whole image lands in the target, where a program that uses the other name finds it
        // too.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("real")), QStringLiteral("archive")),
                 archiveImage(archive));
    }

    // The owner can only be given away by root; the mode is kept for anyone.
    void saveKeepsOwnerAndMode() {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("642.dat"));
        writeFile(folder.path(), QStringLiteral("642.dat"), imageOf({}));
        const bool root = geteuid() == 0;
        // Root takes an owner and a group that are not its own, so that losing them would show. A
        // plain user cannot give files away and checks against its own.
        const uid_t owner = root ? 4321 : geteuid();
        const gid_t group = root ? 4322 : getegid();
        if (root)
            QCOMPARE(chown(QFile::encodeName(path).constData(), owner, group), 0);
        // Both modes differ from the usual 0600 and 0644 of new files, so passing by accident is
        // unlikely.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), root ? 0604 : 0640), 0);

        GameArchive archive;
        archive.Slots[0] = record(2020, 4, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game642, folder.path());
        QVERIFY2(result, qPrintable(result.Error));
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &status), 0);
        // The owner, group and mode are checked on the file that stands under the name after the
        // save, whether or not it is the same inode.
        QCOMPARE(status.st_uid, owner);
        QCOMPARE(status.st_gid, group);
        QCOMPARE(status.st_mode & 07777, root ? 0604u : 0640u);
        QCOMPARE(readFile(folder.path(), QStringLiteral("642.dat")), archiveImage(archive));
    }

    // A save killed before its replace leaves its temporary file; the next save removes it, and
    // nothing else.
    void nextSaveRemovesLeftoverTemporaryFiles() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        // The mark is the archive's full name, then ".kavro-" and six characters, in the form that
        // temporary file names take.
        const QStringList leftovers{"649.dat.kavro-a1B2c3", "649.dat.kavro-zzzzzz"};
        // Near misses that may be the user's own: three characters instead of six, another ending,
        // something after the six, and the leftover of another archive, which is not this save's
        // to remove.
        const QStringList others{"649.dat.kavro-abc", "649.dat.backup", "649.dat.kavro-abcdef.old",
                                 "642.dat.kavro-a1B2c3"};
        for (const QString& name : leftovers + others)
            writeFile(dir, name, QByteArray("x"));
        QVERIFY(SaveArchive(GameArchive{}, GameKind::Game649, dir));
        // The archive itself is new here, since the save made it. The list is sorted because
        // entryList() is asked for names in order.
        QStringList expected = others + QStringList{QStringLiteral("649.dat")};
        expected.sort();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), expected);
    }

    // A small file system of its own shows a full disk; mounting one takes root.
    void fullDiskIsReportedWithItsReason() {
        QTemporaryDir folder;
        const QByteArray mountPoint = QFile::encodeName(folder.path());
        // 128 KB has room for the small old file but not for an image of 270018 bytes, so the save
        // runs out of space while it writes.
        if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k") != 0)
            QSKIP("no small file system can be mounted here");
        const QByteArray before = imageOf({{0, record(1990, 1, 1, {1, 2, 3, 4, 5, 6})}}, 100);
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, folder.path());
        // Both the contents and the list of files are taken before the unmount, since the files
        // vanish with the file system. The checks wait until after it, so a failed one does not
        // leave the mount behind.
        const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        umount(mountPoint.constData());
        QVERIFY(!result);
        QVERIFY2(result.Error.contains(QStringLiteral("дискът е пълен")),
                 qPrintable(result.Error));
        QCOMPARE(after, before);
        // The partly written file has to go as well, or it would go on filling the disk that was
        // already full.
        QCOMPARE(files, QStringList{QStringLiteral("649.dat")});
    }

    void realArchivesLoadAndSaveUnchanged() {
        // These archives do not come with the tests in every setting, so their absence skips the
        // test and does not fail it.
        const QString sample = sampleDataFolder();
        if (sample.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");

        RunState state;
        LoadAllArchives(state, sample);
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   10092 записа"));
        QCOMPARE(state.StatusTexts[1], QStringLiteral("6/42   5561 записа"));
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   7216 записа"));
        QCOMPARE(int(state.archive(GameKind::Game649).Slots[0].Year), 1958);

        // The copy starts as an empty folder, so no bytes can come from an older file there. Equal
        // files then mean that loading kept every slot, the unoccupied ones too, and that saving
        // wrote each back as it was.
        QTemporaryDir copy;
        for (GameKind game : AllGames) {
            QVERIFY(SaveArchive(state.archive(game), game, copy.path()));
            const QString name = QString::fromLatin1(gameInfo(game).FileName);
            QCOMPARE(readFile(copy.path(), name), readFile(sample, name));
        }
    }
};

QTEST_GUILESS_MAIN(TestArchiveFiles)
#include "test_archive_files.moc"
