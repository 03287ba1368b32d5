// SPDX-License-Identifier: GPL-3.0-or-later
// Archive files: the record layout, loading damaged and foreign files, and saves that never tear a file.
#include "archive/archive_files.h"
#include "platform/system_error.h"
#include "session/archive_store.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the archive files at the level of bytes, from the coding of one record through loading to
// saving. Records go through fixture helpers that build the expected bytes, then through
// LoadAllArchives or SaveArchive, and the tests compare slots, counts, messages and the file left
// on disk. Tests that write do so in temporary folders of their own, where they also look for
// stray files after a save. Several change something that must be put back, such as a process
// limit, folder permissions or a mount, so the order of restoring and checking matters. The two
// metatype declarations let games and records be columns of the test tables.
Q_DECLARE_METATYPE(kavro::GameKind)
Q_DECLARE_METATYPE(kavro::DrawRecord)

using namespace kavro;
using namespace kavro::test;

namespace {

// Loading fills a whole RunState for all games, so this returns one game's archive by value,
// before the local state is gone.
GameArchive loaded(const QDir& folder, GameKind game = GameKind::Game649) {
    RunState state;
    LoadAllArchives(state, folder);
    return state.archive(game);
}

// Lowers the largest file this process may write, as a full disk would, until it goes out of scope.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, while
    // ignored it lets the write fail with EFBIG, which the save can report.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard one stays, so a process without privileges can
        // raise the limit again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order: the limit goes back first, so there is no moment at which a low
    // limit meets a signal that kills.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // The limit and the signal's handling belong to the whole process, so both old values are kept
    // here for the destructor.
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data supplies the rows for the
// one without it. A failed QCOMPARE or QVERIFY returns from the test function at once, so whatever
// must be undone has to happen before the checks or in a destructor.
class TestArchiveFiles : public QObject {
    Q_OBJECT

private slots:
    void recordLayoutIsLittleEndian() {
        // Nine 16-bit fields make 18 bytes, low byte first: cf 07 is 0x07cf, the year 1999, then
        // draw 5, drawing 1 and the six numbers from 04 00 (4) to 29 00 (41).
        const QByteArray bytes = QByteArray::fromHex("cf0705000100040009001100170026002900");
        const DrawRecord decoded = decodeDrawRecord(reinterpret_cast<const uchar*>(bytes.constData()));
        QCOMPARE(decoded, record(1999, 5, 1, {4, 9, 17, 23, 38, 41}));

        // Values no drawing could have must still be encoded unchanged. 256 is stored as 00 01, so
        // swapped bytes would turn it into 1, and 65535 fills both bytes of its field.
        const DrawRecord extremes = record(65535, 999, 4, {0, 50, 256, 65535, 1, 35});
        uchar encoded[DrawRecordSize];
        encodeDrawRecord(extremes, encoded);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(encoded), DrawRecordSize), recordBytes(extremes));
    }

    void loadTakesTheFileAsItStands_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("recordCount");
        QTest::addColumn<int>("foreignRecords"); // occupied slots that are no drawing of 6/49

        const DrawRecord drawing = record(1999, 5, 1, {4, 9, 17, 23, 38, 41});
        // The tail is filled with 0x7f rather than zeros, so that reading past the image would
        // bring in records that look occupied.
        QByteArray longFile = imageOf({{15000, drawing}});
        longFile.append(QByteArray(300000 - longFile.size(), '\x7f'));

        QTest::newRow("no file") << false << QByteArray() << 0 << 0;
        QTest::newRow("empty file") << true << QByteArray() << 0 << 0;
        // The year alone decides whether a slot is occupied: this record counts, though its
        // drawing 0 and its zero numbers make it foreign. The next row has good numbers but year
        // 0, and counts neither as a record nor as foreign.
        QTest::newRow("one slot, year set") << true << recordBytes(record(1999, 0, 0, {})) << 1 << 1;
        QTest::newRow("one slot, year 0, numbers set")
            << true << recordBytes(record(0, 5, 1, {1, 2, 3, 4, 5, 6})) << 0 << 0;
        // The count is the highest occupied slot plus one, gaps included: slot 15000 alone gives
        // 15001, and slots 0 and 10 give 11.
        QTest::newRow("only slot 15000") << true << imageOf({{15000, drawing}}) << 15001 << 0;
        QTest::newRow("slots 0 and 10") << true << imageOf({{0, drawing}, {10, drawing}}) << 11 << 0;
        QTest::newRow("300000 bytes, tail ignored") << true << longFile << 15001 << 0;
        // Every field reads as 0x7f7f, or 32639, so all 15001 slots are occupied and none of them
        // is a drawing of 6/49.
        QTest::newRow("bytes that are no drawings")
            << true << QByteArray(ArchiveImageSize, '\x7f') << 15001 << 15001;
    }

    void loadTakesTheFileAsItStands() {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, bytes);
        QFETCH(int, recordCount);
        QFETCH(int, foreignRecords);

        QTemporaryDir folder;
        if (fileExists)
            writeFile(folder.path(), QStringLiteral("649.dat"), bytes);

        RunState state;
        LoadAllArchives(state, folder.path());
        QCOMPARE(int(state.archive(GameKind::Game649).RecordCount), recordCount);
        // The status shows the same count as RecordCount, so empty slots below the last occupied
        // one are included in it.
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   %1 записа").arg(recordCount));
        QCOMPARE(state.StatusTexts[1], QStringLiteral("6/42   0 записа"));
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   0 записа"));
        QVERIFY(state.StatusTexts[3].isEmpty() && state.StatusTexts[4].isEmpty());
        // Only 649.dat may exist here, so the other two games must stay at zero whatever the row.
        QCOMPARE(state.ForeignRecords, (std::array<int, GameCount>{foreignRecords, 0, 0}));
        const QStringList notices = ForeignRecordNotices(state, folder.path());
        // A damaged file gives two notices, one naming the file with its count and one explaining
        // what is wrong; an archive without foreign records gives none.
        QCOMPARE(notices.size(), foreignRecords > 0 ? 2 : 0);
        if (foreignRecords > 0) {
            // Bulgarian needs another noun and verb form for one record than for several, and the
            // row with a single foreign record covers the singular.
            const QString records =
                foreignRecords == 1 ? QStringLiteral("1 запис в него не е теглене")
                                    : QStringLiteral("%1 записа в него не са тегления").arg(foreignRecords);
            QCOMPARE(notices,
                     (QStringList{QStringLiteral("Файлът „%1/649.dat“ е повреден: %2 на 6/49.")
                                      .arg(QDir::toNativeSeparators(folder.path()), records),
                                  QStringLiteral("Година, тираж, теглене или число в тях е извън "
                                                 "допустимото; справките ги четат такива, каквито са.")}));
        }
    }

    // A record is a drawing of its game while every field is one the editor could have given it.
    void drawingsOfAGame_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<DrawRecord>("record");
        QTest::addColumn<bool>("drawing");

        // The first five numbers are valid for 6/49, so a row built with this can fail only by the
        // field it varies.
        const auto r649 = [](quint16 year, quint16 draw, quint16 drawing, quint16 last) {
            return record(year, draw, drawing, {1, 12, 23, 34, 45, last});
        };
        // Draw 0 is within bounds while drawing 0 is not, and the same number six times passes:
        // the test is of ranges, not of repeats.
        QTest::newRow("6/49 at every lower bound")
            << GameKind::Game649 << record(1958, 0, 1, {1, 1, 1, 1, 1, 1}) << true;
        QTest::newRow("6/49 at every upper bound") << GameKind::Game649 << r649(2030, 999, 4, 49) << true;
        QTest::newRow("year before the archive's") << GameKind::Game649 << r649(1957, 1, 1, 6) << false;
        QTest::newRow("year after this one") << GameKind::Game649 << r649(2031, 1, 1, 6) << false;
        QTest::newRow("draw 1000") << GameKind::Game649 << r649(2000, 1000, 1, 6) << false;
        QTest::newRow("drawing 0") << GameKind::Game649 << r649(2000, 1, 0, 6) << false;
        QTest::newRow("drawing 5") << GameKind::Game649 << r649(2000, 1, 5, 6) << false;
        QTest::newRow("6/49 number 0") << GameKind::Game649 << r649(2000, 1, 1, 0) << false;
        QTest::newRow("6/49 number 50") << GameKind::Game649 << r649(2000, 1, 1, 50) << false;
        QTest::newRow("6/42 number 42")
            << GameKind::Game642 << record(2000, 1, 1, {1, 2, 3, 4, 5, 42}) << true;
        QTest::newRow("6/42 number 43")
            << GameKind::Game642 << record(2000, 1, 1, {43, 2, 3, 4, 5, 6}) << false;
        // 5/35 uses five numbers, so 99 in the sixth field does not matter, while 36 in the fifth,
        // in the next row, does.
        QTest::newRow("5/35, its sixth word unread")
            << GameKind::Game535 << record(2000, 1, 1, {35, 2, 3, 4, 5, 99}) << true;
        QTest::newRow("5/35 number 36")
            << GameKind::Game535 << record(2000, 1, 1, {1, 2, 3, 4, 36, 0}) << false;
    }

    void drawingsOfAGame() {
        QFETCH(GameKind, game);
        QFETCH(DrawRecord, record);
        // The last year allowed is passed in as 2030 instead of being taken from the clock, so the
        // rows for 2030 and 2031 keep their results as time passes.
        QTEST(isDrawingOfGame(record, game, 2030), "drawing");
    }

    void shortFileFillsOnlyTheBytesItHolds() {
        QTemporaryDir folder;
        std::map<int, DrawRecord> records;
        for (int slot = 0; slot <= 5; ++slot)
            records[slot] = record(2000 + slot, 10, 2, {11, 12, 13, 14, 15, 16});
        // At 18 bytes a record, slots 0 to 4 take 90 bytes, and the remaining 10 hold the first
        // five fields of slot 5.
        writeFile(folder.path(), QStringLiteral("535.dat"), imageOf(records, 100));

        const GameArchive archive = loaded(folder.path(), GameKind::Game535);
        for (int slot = 0; slot <= 4; ++slot)
            QCOMPARE(archive.Slots[slot], records[slot]);
        // 100 bytes end after the fifth field of slot 5.
        QCOMPARE(archive.Slots[5], record(2005, 10, 2, {11, 12, 0, 0, 0, 0}));
        // Slots the file doesn't reach are all zero, yet the half-read slot 5 counts, because its
        // year was read: the count is 6.
        QCOMPARE(archive.Slots[6], DrawRecord{});
        QCOMPARE(int(archive.RecordCount), 6);
    }

    void unreadableFileLoadsAsEmpty() {
        QTemporaryDir folder;
        // A folder under the archive's name can't be read as a file, and must give an empty
        // archive rather than stop the load.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("642.dat")));
        QCOMPARE(
            mkfifo(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("535.dat"))).constData(),
                   0600),
            0); // reading a pipe with no writer would block
        // One good file beside the two unreadable ones shows that they don't keep the rest from
        // loading; its only record is in slot 3, hence the count of 4.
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
        // The old bytes are 0x55 so that any left within the image would show up in the
        // comparison.
        QTest::newRow("short file") << QByteArray(100, '\x55') << ArchiveImageSize;
        QTest::newRow("exact file") << QByteArray(ArchiveImageSize, '\x55') << ArchiveImageSize;
        QTest::newRow("300000 bytes") << QByteArray(300000, '\x55') << qsizetype(300000);
        QByteArray longTail(ArchiveImageSize + 200000, '\0');
        // The tail's pattern repeats every 251 bytes, which is prime, so a block dropped or copied
        // to the wrong place at a power-of-two offset can't match by chance.
        for (qsizetype i = ArchiveImageSize; i < longTail.size(); ++i)
            longTail[i] = char(i % 251);
        QTest::newRow("tail of 200000 bytes") << longTail << longTail.size();
    }

    void saveWritesTheWholeImage() {
        QFETCH(QByteArray, before);
        QFETCH(qsizetype, sizeAfter);

        QTemporaryDir folder;
        // A null array means no file, which is not the same as an existing file of no bytes.
        if (!before.isNull())
            writeFile(folder.path(), QStringLiteral("642.dat"), before);

        // The first slot and slot 15000 are set, so both ends of the image are checked.
        const std::map<int, DrawRecord> records = {{0, record(1995, 1, 1, {1, 2, 3, 4, 5, 42})},
                                                   {15000, record(2026, 999, 4, {7, 8, 9, 10, 11, 12})}};
        GameArchive archive;
        for (const auto& [slot, r] : records)
            archive.Slots[slot] = r;

        const SaveResult result = SaveArchive(archive, GameKind::Game642, folder.path());
        QVERIFY2(result, qPrintable(result.Error));

        const QByteArray after = readFile(folder.path(), QStringLiteral("642.dat"));
        QCOMPARE(after.size(), sizeAfter);
        QCOMPARE(after.left(ArchiveImageSize), imageOf(records));
        QCOMPARE(after.mid(ArchiveImageSize), before.mid(ArchiveImageSize)); // a longer file keeps its tail
        // The archive must be the only file left, so a temporary file made on the way has to be
        // gone after a successful save.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("642.dat")});
    }

    void failedSaveLeavesTheOldFileWhole() {
        QTemporaryDir folder;
        const QByteArray before = imageOf({{0, record(1989, 1, 1, {1, 2, 3, 4, 5, 0})}});
        writeFile(folder.path(), QStringLiteral("535.dat"), before);

        GameArchive archive = loaded(folder.path(), GameKind::Game535);
        archive.Slots[1] = record(1989, 2, 1, {6, 7, 8, 9, 10, 0});
        SaveResult result;
        {
            // The image is far longer than 1000 bytes, so the write fails partway. The inner scope
            // lifts the limit before the checks, whose own output might otherwise hit it.
            const FileSizeLimit fullDisk(1000);
            result = SaveArchive(archive, GameKind::Game535, folder.path());
        }
        QVERIFY(!result);
        // The error must name the file and give the system's reason, so a general failure text
        // isn't enough.
        QVERIFY2(result.Error.contains(QStringLiteral("535.dat")) &&
                     result.Error.contains(systemErrorText(EFBIG)),
                 qPrintable(result.Error));
        // A failed save leaves the old bytes as they were and no partly written file beside them.
        QCOMPARE(readFile(folder.path(), QStringLiteral("535.dat")), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("535.dat")});
    }

    void saveIntoMissingFolderFails() {
        QTemporaryDir parent;
        // The folder is named but never created; the save must report this with the file's name.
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
        // Without write permission on the folder no temporary file can be made beside the archive,
        // though the archive itself stays writable.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));

        GameArchive archive;
        archive.Slots[2] = record(2021, 5, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, folder.path());
        // Permissions are given back before the result is checked, since a failed check returns at
        // once and the temporary folder could then not be removed.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(result, qPrintable(result.Error));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), archiveImage(archive) + tail);
    }

    // A file without any write permission is refused, for root too.
    void readOnlyFileIsRefusedForEveryone() {
        QTemporaryDir folder;
        const QByteArray before = imageOf({{0, record(1990, 1, 1, {1, 2, 3, 4, 5, 6})}});
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        QVERIFY(QFile::setPermissions(QDir(folder.path()).filePath(QStringLiteral("649.dat")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The archive being saved is empty, so if the save went through, the one record in the
        // file would be lost and the last comparison would show it.
        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, folder.path());
        QVERIFY(!result);
        QVERIFY2(result.Error.contains(QStringLiteral("само за четене")), qPrintable(result.Error));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    // The owner can only be given away by root; the mode is kept for anyone.
    void saveKeepsOwnerAndMode() {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("642.dat"));
        writeFile(folder.path(), QStringLiteral("642.dat"), imageOf({}));
        const bool root = geteuid() == 0;
        // Root gives the file to ids other than its own, so a file newly made by the save would be
        // seen to belong to the wrong owner. For other users the ids match anyway, and the mode is
        // the real check.
        const uid_t owner = root ? 4321 : geteuid();
        const gid_t group = root ? 4322 : getegid();
        if (root)
            QCOMPARE(chown(QFile::encodeName(path).constData(), owner, group), 0);
        // Neither mode is the 0644 that a new file gets under the common umask of 022, so a mode
        // that wasn't carried over is noticed.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), root ? 0604 : 0640), 0);

        GameArchive archive;
        archive.Slots[0] = record(2020, 4, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game642, folder.path());
        QVERIFY2(result, qPrintable(result.Error));
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_uid, owner);
        QCOMPARE(status.st_gid, group);
        // st_mode also holds the file's type; the mask leaves only the permission bits and the
        // three special ones.
        QCOMPARE(status.st_mode & 07777, root ? 0604u : 0640u);
        QCOMPARE(readFile(folder.path(), QStringLiteral("642.dat")), archiveImage(archive));
    }

    // A save killed before its replace leaves its temporary file; the next save removes it, and
    // nothing else.
    void nextSaveRemovesLeftoverTemporaryFiles() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        // A leftover is the archive's own name, then .kavro- and exactly six characters.
        const QStringList leftovers{"649.dat.kavro-a1B2c3", "649.dat.kavro-zzzzzz"};
        // Each of these misses the pattern in one way: too few characters, no .kavro- part,
        // something after the six characters, or the name of another game's archive, which a save
        // of 6/49 must leave alone.
        const QStringList others{"649.dat.kavro-abc", "649.dat.backup", "649.dat.kavro-abcdef.old",
                                 "642.dat.kavro-a1B2c3"};
        for (const QString& name : leftovers + others)
            writeFile(dir, name, QByteArray("x"));
        QVERIFY(SaveArchive(GameArchive{}, GameKind::Game649, dir));
        QStringList expected = others + QStringList{QStringLiteral("649.dat")};
        expected.sort();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), expected);
    }

    // A small file system of its own shows a full disk; mounting one takes root.
    void fullDiskIsReportedWithItsReason() {
        QTemporaryDir folder;
        const QByteArray mountPoint = QFile::encodeName(folder.path());
        // 128k is 131072 bytes: room for the old 100-byte file, but not for an image, whose 15001
        // records of 18 bytes need 270018.
        if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k") != 0)
            QSKIP("no small file system can be mounted here");
        const QByteArray before = imageOf({{0, record(1990, 1, 1, {1, 2, 3, 4, 5, 6})}}, 100);
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, folder.path());
        // The file and the folder's listing are read while the small file system is still mounted,
        // because its contents vanish with it; the checks wait until after umount, so that a
        // failed one can't leave it mounted.
        const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        umount(mountPoint.constData());
        QVERIFY(!result);
        QVERIFY2(result.Error.contains(QStringLiteral("дискът е пълен")), qPrintable(result.Error));
        QCOMPARE(after, before);
        QCOMPARE(files, QStringList{QStringLiteral("649.dat")});
    }

    void realArchivesLoadAndSaveUnchanged() {
        const QString sample = sampleDataFolder();
        if (sample.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");

        RunState state;
        LoadAllArchives(state, sample);
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   10093 записа"));
        QCOMPARE(state.StatusTexts[1], QStringLiteral("6/42   5900 записа"));
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   7896 записа"));
        QCOMPARE(int(state.archive(GameKind::Game649).Slots[0].Year), 1958);
        // Real archives must show no foreign records, or the ranges tested above would be too
        // narrow for real drawings.
        QCOMPARE(state.ForeignRecords, (std::array<int, GameCount>{0, 0, 0}));

        QTemporaryDir copy;
        // Saved into an empty folder, the copies have no old tail to keep, so equal bytes mean
        // that loading and saving lose nothing of the originals.
        for (GameKind game : AllGames) {
            QVERIFY(SaveArchive(state.archive(game), game, copy.path()));
            const QString name = QString::fromLatin1(gameInfo(game).FileName);
            QCOMPARE(readFile(copy.path(), name), readFile(sample, name));
        }
    }
};

// Supplies main() with a core application and no GUI, so the tests run without a display. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TestArchiveFiles)
#include "test_archive_files.moc"
