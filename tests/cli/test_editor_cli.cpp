// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's editor commands end to end: show, store and delete one after the other, in a folder
// named in any bytes, two stores at once or one killed midway, and what the system refuses them.
#include "editor/editor_state.h"
#include "platform/system_error.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"
#ifndef Q_OS_WIN
#include "support/other_user.h"
#endif

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kavro;
using namespace kavro::test;

#ifndef Q_OS_WIN // the runs of kavro-cli as bytes, users and limits are POSIX ones
namespace {

// How kavro-cli runs as a separate process: arguments as bytes, and what the system sets for it.
struct RawSetting {
    QByteArray workingFolder; // empty: this process's
    // Serves as the group number too: runRawCli passes it to both setgid and setuid.
    uid_t user = 0;           // 0: this process's user
    // In bytes, set as both the soft and the hard limit; RLIM_INFINITY leaves the limit this
    // process already has.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// What one run left behind. The output stays undecoded bytes, as it may repeat a folder name that
// is not valid UTF-8.
struct RawRun {
    int status = -1; // the exit status, or -1 when the process did not exit by itself
    QByteArray out;
    QByteArray err;
};

// Returns the whole file from its start, wherever the descriptor stands, and leaves the descriptor
// open. A failed read ends the loop just as the end of the file does, so a bad descriptor gives an
// empty array.
QByteArray readAllOf(int fd) {
    QByteArray bytes;
    // A child that wrote through a duplicate of this descriptor shares its offset, which then
    // stands at the end of the output; without going back, read would find nothing.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    return bytes;
}

// Runs kavro-cli with `arguments` as the bytes the system passes on, which a QString could not carry.
RawRun runRawCli(const QByteArrayList& arguments, const RawSetting& setting = {}) {
    // Files rather than pipes: the child can write any amount while this process only waits, with
    // no full pipe to block it. Each file disappears when it is closed.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    // The entries point into `arguments` and are not copies, so the byte arrays must live until
    // execv. The casts only satisfy execv's signature.
    std::vector<char*> argv{const_cast<char*>(KAVRO_CLI_PATH)};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);

    // The argument list is complete before the fork, so the child has only its descriptors,
    // folder, limit and user to set. Each step that fails ends the child with a status of its own,
    // 120 to 123, apart from the 0, 1 and 2 the tests expect of kavro-cli.
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        // Entered before the user changes, so with the rights of this process. _exit, unlike exit,
        // does not flush the stdio buffers copied from the parent or run its exit handlers.
        if (!setting.workingFolder.isEmpty() && chdir(setting.workingFolder.constData()) != 0)
            _exit(120);
        const rlimit limit{setting.fileSizeLimit, setting.fileSizeLimit};
        if (setting.fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(121);
        // The group goes first: once setuid has given up root, setgid to another group would be
        // refused.
        if (setting.user && (setgid(setting.user) != 0 || setuid(setting.user) != 0))
            _exit(122);
        // execv returns only when it fails, so status 123 means that the program could not be
        // started.
        execv(argv[0], argv.data());
        _exit(123);
    }
    RawRun run;
    int status = 0;
    // The status stays -1 when the fork fails or a signal ends the child, so a crash cannot pass
    // for a refusal with status 1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = readAllOf(fileno(out));
    run.err = readAllOf(fileno(err));
    std::fclose(out);
    std::fclose(err);
    return run;
}

} // namespace
#endif

// Every test works in a temporary folder of its own, so none depends on what another left. A slot
// ending in _data supplies the rows for the slot of the same name without that ending.
class TestEditorCli : public QObject {
    Q_OBJECT

private slots:
    // show, store and delete on a folder of their own, one after the other as a user would run them.
    void editorCommandsChangeTheFile() {
        QTemporaryDir folder;
        // Runs one command on the shared folder. Standard output must match whole; standard error
        // needs only to contain `errPart`, or must be empty when `errPart` is empty. A failed
        // check returns from this lambda alone, so the test is marked as failed but the following
        // commands still run.
        const auto expect = [&](const QStringList& arguments, int status, const QString& out,
                                const QString& errPart = QString()) {
            const Run run = runCli(QStringList{QStringLiteral("--dir"), folder.path()} + arguments);
            QCOMPARE(run.status, status);
            QCOMPARE(run.out, out);
            QVERIFY2(errPart.isEmpty() ? run.err.isEmpty() : run.err.contains(errPart), qPrintable(run.err));
        };
        // The upper bound of the year moves with the clock, so it is computed here; nextYear is
        // the first year that store must refuse.
        const QString thisYear = QString::number(latestEditableYear(QDate::currentDate().year()));
        const QString nextYear = QString::number(thisYear.toInt() + 1);

        // No archive file exists yet, and show still succeeds: the empty slot reads as year 1958,
        // draw 0 and drawing 1, the lowest values that the range messages below allow.
        expect({"show", "6/49", "0"}, 0,
               "Запис 0 (празен)\nГодина 1958\nТираж 0\nТеглене 1\nЧисла 0,0,0,0,0,0\n");
        expect({"store", "6/49", "0", thisYear, "5", "1", "1", "2", "3", "4", "5", "6"}, 0,
               "Записът беше добавен\n");
        expect({"show", "6/49", "0"}, 0,
               "Запис 0 (зает)\nГодина " + thisYear + "\nТираж 5\nТеглене 1\nЧисла 1,2,3,4,5,6\n");
        // Only the drawing differs from the stored record; the slot being taken is enough for a
        // refusal.
        expect({"store", "6/49", "0", thisYear, "5", "2", "1", "2", "3", "4", "5", "6"}, 1, "",
               "запис 0 е зает");
        // 50 is one above the highest number of 6/49. This message comes on standard output, while
        // the other refused arguments here are reported on standard error.
        expect({"store", "6/49", "1", thisYear, "5", "2", "1", "2", "3", "4", "5", "50"}, 1,
               "Въвели сте грешно число\n");
        // 50 is out of range and comes first, yet the text that is no integer is what gets
        // reported.
        expect({"store", "6/49", "1", thisYear, "5", "2", "50", "ab"}, 1, "", "„ab“ не е цяло число.");
        // One number instead of six follows, but the year is named: the field ranges are reported
        // ahead of an incomplete set of numbers. The next cases go one past each upper bound: the
        // year, 1000 over 999, 5 over 4 and 15001 over 15000.
        expect({"store", "6/49", "1", "1957", "5", "2", "1"}, 1, "",
               "годината трябва да е от 1958 до " + thisYear);
        expect({"store", "6/49", "1", nextYear, "5", "2", "1"}, 1, "", "годината трябва да е от 1958");
        expect({"store", "6/49", "1", thisYear, "1000", "2", "1"}, 1, "", "тиражът трябва да е от 0 до 999");
        expect({"store", "6/49", "1", thisYear, "5", "5", "1"}, 1, "", "тегленето трябва да е от 1 до 4");
        expect({"store", "6/49", "15001", thisYear, "5", "1", "1"}, 1, "",
               "записът трябва да е от 0 до 15000");
        // As a value 007 would be a valid 7; it is refused for its three characters.
        expect({"store", "6/49", "1", thisYear, "5", "1", "1", "2", "3", "4", "5", "007"}, 1, "",
               "„007“: в поле за число се побират най-много 2 знака");
        expect({"search", "6/49", "1", "2", "3", "4", "5", "+06"}, 1, "", "„+06“");
        // A record number that is no integer ends with status 2, whereas 15001, an integer out of
        // range, ended with 1.
        expect({"store", "6/49", "x", thisYear, "5", "1", "1"}, 2, "", "записът трябва да е цяло число");
        // 5/35 takes five numbers, so the sixth argument is not even checked for being a number,
        // and show then lists five.
        expect({"store", "5/35", "2", "2021", "1", "1", "31", "32", "33", "34", "35", "ab"}, 0,
               "Записът беше добавен\n");
        expect({"show", "5/35", "2"}, 0,
               "Запис 2 (зает)\nГодина 2021\nТираж 1\nТеглене 1\nЧисла 31,32,33,34,35\n");
        // The count runs up to the last occupied slot: 5/35 holds a single record in slot 2 and
        // counts 3, for slots 0, 1 and 2. 6/42 has no file and counts 0.
        expect({"status"}, 0, "6/49   1 записа\n6/42   0 записа\n5/35   3 записа\n");

        expect({"delete", "6/49", "1"}, 1, "", "запис 1 е празен");
        expect({"delete", "6/49", "0"}, 0, "Записът беше изтрит\n");
        // Deleting the only record leaves a file of full size with nothing but zero bytes: an
        // empty slot is all zeros, and the file is neither shortened nor removed.
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), QByteArray(ArchiveImageSize, '\0'));

        // A 6/42 "file" that is a folder cannot be replaced: the store is reported as not saved.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("642.dat")));
        const Run blocked = runCli(
            {"--dir", folder.path(), "store", "6/42", "0", "2021", "1", "1", "1", "2", "3", "4", "5", "6"});
        QCOMPARE(blocked.status, 1);
        QVERIFY2(blocked.out.contains(QStringLiteral("Нищо не е записано")) &&
                     blocked.out.contains(QStringLiteral("642.dat")),
                 qPrintable(blocked.out));
    }

    // A folder whose name is no valid UTF-8, given by --dir or as the working directory.
#ifdef Q_OS_WIN
    // Windows names folders in Unicode: a Cyrillic name with a letter outside the ANSI code page
    // (1251), by --dir and as the working folder.
    void folderNameInAnyLetters_data() {
        QTest::addColumn<bool>("asWorkingFolder");
        QTest::newRow("--dir FOLDER") << false;
        QTest::newRow("working directory") << true;
    }

    void folderNameInAnyLetters() {
        QFETCH(bool, asWorkingFolder);
        QTemporaryDir parent;
        const QString folder = QDir(parent.path()).filePath(QStringLiteral("архив ω"));
        QVERIFY(QDir().mkdir(folder));
        // One record in slot 0 makes status answer 1 only if it found this folder; any other would
        // give a different count.
        writeFile(folder, QStringLiteral("649.dat"),
                  imageOf(
                      {{ 0,
                         record(2020, 1, 1, {1, 2, 3, 4, 5, 6}) }}));
        // With the working folder set, the command goes without --dir, so the folder can be found
        // only through the process's current directory.
        const auto run = [&](const QStringList& command) {
            QProcess process;
            if (asWorkingFolder)
                process.setWorkingDirectory(folder);
            process.start(QStringLiteral(KAVRO_CLI_PATH),
                          asWorkingFolder ? command : QStringList{QStringLiteral("--dir"), folder} + command);
            process.waitForFinished(30000);
            return std::pair(process.exitCode(), QString::fromUtf8(process.readAll()));
        };
        const auto [status, out] = run({QStringLiteral("status")});
        QCOMPARE(status, 0);
        QVERIFY2(out.startsWith(QStringLiteral("6/49   1 записа")), qPrintable(out));
        QCOMPARE(run({"store", "6/49", "1", "2020", "2", "1", "1", "2", "3", "4", "5", "6"}).first, 0);
        QCOMPARE(readFile(folder, QStringLiteral("649.dat")).mid(DrawRecordSize, DrawRecordSize),
                 recordBytes(record(2020, 2, 1, {1, 2, 3, 4, 5, 6})));
    }

    // A read-only file (its attribute) is refused and left as it was.
    void readOnlyFileIsRefused() {
        QTemporaryDir folder;
        // Slots 0 to 9 are taken, so the store into slot 10 has a free slot and only the attribute
        // can stop it.
        const QByteArray image = imageOf(occupiedRange(0, 9));
        writeFile(folder.path(), QStringLiteral("649.dat"), image);
        const QString file = QDir(folder.path()).filePath(QStringLiteral("649.dat"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
        const Run run = runCli(
            {"--dir", folder.path(), "store", "6/49", "10", "2020", "7", "1", "1", "2", "3", "4", "5", "6"});
        // Write permission returns before the checks, since a failed check leaves the test at once
        // and the temporary folder still has to be removed.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.out.contains(QStringLiteral("само за четене")), qPrintable(run.out + run.err));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), image);
    }
#else
    void folderNameInAnyBytes_data() {
        QTest::addColumn<bool>("asWorkingFolder");
        QTest::addColumn<bool>("folderLast");
        QTest::newRow("--dir FOLDER") << false << false;
        QTest::newRow("--dir FOLDER at the end") << false << true;
        QTest::newRow("working directory") << true << false;
    }

    void folderNameInAnyBytes() {
        QFETCH(bool, asWorkingFolder);
        QFETCH(bool, folderLast);
        QTemporaryDir parent;
        // The bytes 0xff and 0xfe never occur in valid UTF-8, so a QString could not carry the
        // name unchanged. That is why the folder and its file are made and read with POSIX calls.
        const QByteArray folder = QFile::encodeName(parent.path()) + "/archive\xff\xfe";
        QCOMPARE(mkdir(folder.constData(), 0700), 0);
        const QByteArray image = imageOf({{0, record(2020, 1, 1, {1, 2, 3, 4, 5, 6})}});
        const int fd = open((folder + "/649.dat").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0 && write(fd, image.constData(), size_t(image.size())) == image.size());
        close(fd);

        RawSetting setting;
        QByteArrayList where{"--dir", folder};
        if (asWorkingFolder) {
            setting.workingFolder = folder;
            where.clear();
        }
        // With folderLast the line is "status --dir FOLDER", otherwise "--dir FOLDER status"; in
        // the working folder case `where` is empty and the command stands alone.
        const auto line = [&](const QByteArrayList& command) {
            return folderLast ? command + where : where + command;
        };
        const RawRun status = runRawCli(line({"status"}), setting);
        QCOMPARE(status.status, 0);
        QVERIFY2(status.out.startsWith(QByteArray("6/49   1 ") + "записа"), status.out + status.err);
        const RawRun stored =
            runRawCli(line({"store", "6/49", "1", "2020", "2", "1", "1", "2", "3", "4", "5", "6"}), setting);
        QCOMPARE(stored.status, 0);
        const int again = open((folder + "/649.dat").constData(), O_RDONLY);
        const QByteArray after = readAllOf(again);
        close(again);
        // QTemporaryDir cannot name this folder either.
        unlink((folder + "/649.dat").constData());
        rmdir(folder.constData());
        QCOMPARE(after.mid(DrawRecordSize, DrawRecordSize),
                 recordBytes(record(2020, 2, 1, {1, 2, 3, 4, 5, 6})));
    }

#endif

    // Two processes store at the same moment, on two slots or on the same one: every store reported
    // as done is in the file, and on one slot only one of them can be done.
    void storesAtOnceLoseNothing() {
        QTemporaryDir folder;
        const QByteArray image = imageOf(occupiedRange(0, 99));
        // Rounds 0 and 2 write to slots 100 and 101, rounds 1 and 3 both to slot 100; each round
        // starts again from the same 100 records.
        for (int round = 0; round < 4; ++round) {
            writeFile(folder.path(), QStringLiteral("649.dat"), image);
            const bool sameSlot = round % 2 == 1;
            QProcess writers[2];
            for (int i = 0; i < 2; ++i) {
                const QString slot = QString::number(sameSlot ? 100 : 100 + i);
                // start does not wait for the program, so the two runs overlap. The draw number, 1
                // or 2, tells whose record ended up in the file.
                writers[i].start(QStringLiteral(KAVRO_CLI_PATH),
                                 {"--dir", folder.path(), "store", "6/49", slot, "2020",
                                  QString::number(1 + i), "1", "1", "2", "3", "4", "5", "6"});
            }
            int done = 0;
            for (QProcess& writer : writers) {
                QVERIFY(writer.waitForFinished(30000));
                QVERIFY2(writer.exitCode() == 0 || writer.exitCode() == 1, writer.readAllStandardError());
                done += writer.exitCode() == 0;
            }
            const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
            QCOMPARE(after.left(100 * DrawRecordSize), image.left(100 * DrawRecordSize));
            for (int i = 0; i < 2; ++i) {
                const qsizetype at = (sameSlot ? 100 : 100 + i) * DrawRecordSize;
                const bool kept = after.mid(at, DrawRecordSize) ==
                                  recordBytes(record(2020, quint16(1 + i), 1, {1, 2, 3, 4, 5, 6}));
                // Only a writer that exited with 0 must find its record; on a shared slot the
                // refused one finds the other's record there.
                QVERIFY2(writers[i].exitCode() != 0 || kept, "a store reported as done is missing");
            }
            // On separate slots both must succeed, so a store that meets another one may not
            // simply give up.
            QCOMPARE(done, sameSlot ? 1 : 2);
        }
    }

    // A store killed at a random moment leaves the old or the new file whole; the next save clears
    // what it left behind.
    void killedStoreLeavesOldOrNewBytes() {
        QTemporaryDir folder;
        const QByteArray before = imageOf(occupiedRange(0, 99));
        const QByteArray stored = recordBytes(record(2020, 7, 1, {1, 2, 3, 4, 5, 6}));
        QByteArray afterStore = before;
        afterStore.replace(100 * DrawRecordSize, DrawRecordSize, stored);
        // The kill falls anywhere within the time a whole store takes here.
        QElapsedTimer timer;
        timer.start();
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        QCOMPARE(runCli({"--dir", folder.path(), "store", "6/49", "100", "2020", "7", "1", "1", "2", "3", "4",
                         "5", "6"})
                     .status,
                 0);
        // Covers writing the file and starting the program as well as the store. The added 1 keeps
        // the bound below above zero, as bounded needs.
        const int storeMs = int(timer.elapsed()) + 1;
        int olds = 0;
        int news = 0;
        for (int round = 0; round < 10; ++round) {
            writeFile(folder.path(), QStringLiteral("649.dat"), before);
            QProcess writer;
            writer.start(QStringLiteral(KAVRO_CLI_PATH), {"--dir", folder.path(), "store", "6/49", "100",
                                                          "2020", "7", "1", "1", "2", "3", "4", "5", "6"});
            QVERIFY(writer.waitForStarted());
            // The wait is 0 to 3 * storeMs - 1 ms: for a storeMs of 20, 0 to 59. Some kills thus
            // fall within the store and others after its end, when kill has nothing left to do.
            writer.waitForFinished(QRandomGenerator::global()->bounded(storeMs * 3));
            writer.kill();
            // The process must be gone before the file is read, or it could still change it.
            writer.waitForFinished();
            const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
            QVERIFY2(after == before || after == afterStore, "a torn file");
            (after == before ? olds : news)++;
        }
        // A delete that runs to its end is the next save. Hidden names are listed too, so a
        // leftover with a leading dot would also be found.
        const Run next = runCli({"--dir", folder.path(), "delete", "6/49", "0"});
        QCOMPARE(next.status, 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("kavro-")),
                 QStringList());
        // Chance decides the split between the two, so it is only printed and not checked.
        qInfo("old file %d times, new file %d times", olds, news);
    }

#ifndef Q_OS_WIN
    // What the system refuses a store shows as its reason; the file stays as it was.
    void systemRefusalsAreReported_data() {
        QTest::addColumn<bool>("asNobody"); // as root, switch to nobody: root passes every permission
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("fileSizeLimit"); // bytes; 0: none
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");

        // Passing the limit raises SIGXFSZ, which by default ends a process. Status 1 therefore
        // also demands that kavro-cli survives the signal and reports the error itself.
        QTest::newRow("file too large")
            << false << 0644 << false << int(ArchiveImageSize) << 102400 << 1 << systemErrorText(EFBIG);
        QTest::newRow("unreadable file")
            << true << 0200 << false << int(ArchiveImageSize) << 0 << 1 << "не може да се отвори";
        QTest::newRow("read-only file")
            << true << 0444 << false << int(ArchiveImageSize) << 0 << 1 << "само за четене";
        // No new file can be created in the folder, but the archive itself is writable, so the
        // store has to succeed by writing into it.
        QTest::newRow("read-only folder, in place")
            << true << 0644 << true << int(ArchiveImageSize) << 0 << 0 << "";
        QTest::newRow("read-only folder, short file, in place")
            << true << 0644 << true << 100 << 0 << 0 << "";
        // Growing the 100-byte file to full size hits the limit partway; the refusal must still
        // leave the original 100 bytes.
        QTest::newRow("read-only folder, short file, too large")
            << true << 0644 << true << 100 << 102400 << 1 << systemErrorText(EFBIG);
    }

    void systemRefusalsAreReported() {
        QFETCH(bool, asNobody);
        QFETCH(int, mode);
        QFETCH(bool, readOnlyFolder);
        QFETCH(int, fileSize);
        QFETCH(int, fileSizeLimit);
        QFETCH(int, status);
        QFETCH(QString, reason);
        // Only root has to switch users; any other user is already bound by the permission bits
        // and owns the files made here.
        const bool root = geteuid() == 0;
        QTemporaryDir folder;
        const QByteArray dir = QFile::encodeName(folder.path());
        const QByteArray file = dir + "/649.dat";
        const QByteArray before = imageOf(occupiedRange(0, 2), fileSize);
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        RawSetting setting;
        if (asNobody && root) {
            setting.user = Nobody;
            QCOMPARE(chown(dir.constData(), Nobody, Nobody), 0);
            QCOMPARE(chown(file.constData(), Nobody, Nobody), 0);
            // A clone under a folder closed to other users (mktemp -d) keeps kavro-cli from nobody.
            const std::pair<QByteArray, int> needs[] = {{KAVRO_CLI_PATH, X_OK}, { file, R_OK | W_OK }};
            // Checked before the mode under test is set: with 0200 or 0444 the file would fail
            // this read and write check and the row would be skipped.
            for (const auto& [needed, wanted] : needs)
                if (!userCanReach(Nobody, needed.constData(), wanted))
                    QSKIP(nobodyCannotReach(needed).constData());
        }
        QCOMPARE(chmod(file.constData(), mode_t(mode)), 0);
        if (readOnlyFolder)
            QCOMPARE(chmod(dir.constData(), 0555), 0);
        if (fileSizeLimit)
            setting.fileSizeLimit = rlim_t(fileSizeLimit);

        const RawRun run = runRawCli(
            {"--dir", dir, "store", "6/49", "5", "2020", "1", "1", "1", "2", "3", "4", "5", "6"}, setting);
        // Usual modes return before the checks: a file of mode 0200 could not be read back by its
        // owner, and a folder of mode 0555 could not be emptied.
        chmod(dir.constData(), 0700);
        chmod(file.constData(), 0600);
        QVERIFY2(run.status == status, run.out + run.err);
        const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
        if (status != 0) {
            QVERIFY2(QString::fromUtf8(run.out).contains(QStringLiteral("Нищо не е записано")) &&
                         QString::fromUtf8(run.out).contains(reason),
                     run.out + run.err);
            QCOMPARE(after, before);
        } else {
            // Built at the default size, not fileSize: a successful store also brings the 100-byte
            // file to full length, with slots 3 and 4 empty.
            QByteArray expected = imageOf(occupiedRange(0, 2));
            expected.replace(5 * DrawRecordSize, DrawRecordSize,
                             recordBytes(record(2020, 1, 1, {1, 2, 3, 4, 5, 6})));
            QCOMPARE(after, expected);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("649.dat")});
    }
#endif
};

QTEST_GUILESS_MAIN(TestEditorCli)
#include "test_editor_cli.moc"
