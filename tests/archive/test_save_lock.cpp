// SPDX-License-Identifier: GPL-3.0-or-later
// The locks of the save: a second save waits while the first holds the file, by any of the file's
// names and whether the first changes it in place or replaces it; a reader's flock() holds none up.
#include "archive/archive_files.h"
#include "session/archive_store.h"
#include "support/archive_fixture.h"
#ifndef Q_OS_WIN
#include "support/other_user.h"
#endif

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kavro;
using namespace kavro::test;

namespace {

GameArchive loaded(const QDir& folder, GameKind game = GameKind::Game649) {
    RunState state;
    LoadAllArchives(state, folder);
    return state.archive(game);
}

// A save of one record into `slot` that, once inside (its locks held), says so on `inside` and waits
// for `release` before it goes on: it holds every other save of the file out meanwhile.
ArchiveChange heldStore(int slot, QSemaphore& inside, QSemaphore& release) {
    return [slot, &inside, &release](GameArchive& current) {
        inside.release();
        release.acquire();
        current.Slots[slot] = record(2021, quint16(slot), 1, {1, 2, 3, 4, 5, 6});
        return QString();
    };
}

// Starts a save of one record into slot 1 on a thread of its own that holds the file until `release`;
// returns once the save is inside.
std::unique_ptr<QThread> startHeldStore(const QDir& folder, QSemaphore& release, SaveResult& result) {
    const auto inside = std::make_shared<QSemaphore>(); // the thread may still hold it as this returns
    std::unique_ptr<QThread> thread(QThread::create([folder, inside, &release, &result] {
        result = SaveArchiveChange(GameKind::Game649, folder, heldStore(1, *inside, release));
    }));
    thread->start();
    inside->acquire();
    return thread;
}

// Starts a plain save of one record into `slot` on a thread of its own.
std::unique_ptr<QThread> startStore(const QDir& folder, int slot, SaveResult& result) {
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
void checkSecondSaveWaited(QThread& second, const SaveResult& secondResult,
                           const std::function<void()>& letGo, const QDir& folder, bool firstSaved) {
    const bool endedEarly = second.wait(300);
    letGo();
    QVERIFY(second.wait(20000));
    QVERIFY2(!endedEarly || !secondResult, "a second save ended while the first held the file");
    const GameArchive after = loaded(folder);
    QCOMPARE(after.Slots[1].isOccupied(), firstSaved);
    QCOMPARE(after.Slots[2].isOccupied(), bool(secondResult));
    QVERIFY2(firstSaved || secondResult, qPrintable(secondResult.Error));
}

} // namespace

class TestSaveLock : public QObject {
    Q_OBJECT

private slots:
#ifdef Q_OS_WIN
    // On Windows, the lock file alone keeps saves apart: a second save of the file waits for the first,
    // which replaces the file meanwhile, and neither change is lost.
    void secondSaveWaitsForTheFirst() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf({}));
        QSemaphore release;
        SaveResult first;
        const std::unique_ptr<QThread> holder = startHeldStore(dir, release, first);
        SaveResult second;
        const std::unique_ptr<QThread> other = startStore(dir, 2, second);
        checkSecondSaveWaited(
            *other, second,
            [&] {
                release.release();
                holder->wait();
            },
            dir, true);
        QVERIFY2(first, qPrintable(first.Error));
    }

    // An open file cannot be replaced on Windows: a save waits for a reader that holds the archive open
    // for a moment, and saves when it lets go.
    void saveWaitsOutAReader() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf({}));
        QFile reader(dir.filePath(QStringLiteral("649.dat")));
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QTimer::singleShot(300, [&] { reader.close(); });
        SaveResult result;
        const std::unique_ptr<QThread> store = startStore(dir, 1, result);
        QTRY_VERIFY_WITH_TIMEOUT(store->isFinished(), 20000);
        QVERIFY2(result, qPrintable(result.Error));
        QVERIFY(loaded(dir).Slots[1].isOccupied());
    }
#else
    // One file reached by two names: a save through the link and a save through the file's own name
    // take the same locks, so the second waits for the first.
    void twoNamesOfOneFileShareTheirLock() {
        QTemporaryDir folder;
        const QDir a(folder.path());
        QVERIFY(a.mkdir(QStringLiteral("b")));
        const QDir b(a.filePath(QStringLiteral("b")));
        writeFile(a, QStringLiteral("649.dat"), imageOf({}));
        QVERIFY(QFile::link(QStringLiteral("../649.dat"), b.filePath(QStringLiteral("649.dat"))));

        QSemaphore release;
        SaveResult first;
        const std::unique_ptr<QThread> holder = startHeldStore(a, release, first);
        SaveResult second;
        const std::unique_ptr<QThread> other = startStore(b, 2, second);
        checkSecondSaveWaited(
            *other, second,
            [&] {
                release.release();
                holder->wait();
            },
            a, true);
        QVERIFY2(first, qPrintable(first.Error));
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
        QCOMPARE(chmod(archiveName.constData(), 0666), 0);
        const QByteArray folderName = QFile::encodeName(folder.path());
        QCOMPARE(chmod(folderName.constData(), root ? 0755 : 0500), 0);
        // A temporary folder under a folder closed to other users (mktemp -d) keeps the archive from nobody.
        if (root && !userCanReach(Nobody, archiveName.constData(), R_OK | W_OK))
            QSKIP(nobodyCannotReach(archiveName).constData());

        int inside[2], release[2];
        QCOMPARE(pipe(inside), 0);
        QCOMPARE(pipe(release), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (root && (setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0))
                _exit(3);
            const SaveResult saved = SaveArchiveChange(GameKind::Game649, dir, [&](GameArchive& current) {
                char byte = 'x';
                if (write(inside[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1)
                    _exit(4);
                current.Slots[1] = record(2021, 1, 1, {1, 2, 3, 4, 5, 6});
                return QString();
            });
            if (!saved)
                fprintf(stderr, "%s\n", qPrintable(saved.Error));
            _exit(saved ? 0 : 1);
        }
        close(inside[1]);
        close(release[0]);
        char byte = 0;
        const bool childInside = read(inside[0], &byte, 1) == 1;
        QCOMPARE(chmod(folderName.constData(), 0700), 0);
        int status = 0;
        if (!childInside) {
            waitpid(child, &status, 0);
            QFAIL(qPrintable(QStringLiteral("the first save never held the file (exit %1)").arg(status)));
        }
        SaveResult second;
        const std::unique_ptr<QThread> other = startStore(dir, 2, second);
        const auto letGo = [&] {
            (void)!write(release[1], &byte, 1);
            waitpid(child, &status, 0);
        };
        checkSecondSaveWaited(*other, second, letGo, dir, true);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        close(inside[0]);
        close(release[1]);
    }

    // A reader may lock the archive however it likes with flock(); a save neither waits for it nor
    // is refused.
    void readersFlockHoldsNoSaveUp() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf({}));
        const int reader =
            open(QFile::encodeName(dir.filePath(QStringLiteral("649.dat"))).constData(), O_RDONLY);
        QVERIFY(reader >= 0);
        QCOMPARE(flock(reader, LOCK_EX | LOCK_NB), 0);
        QElapsedTimer timer;
        timer.start();
        GameArchive archive;
        archive.Slots[0] = record(2021, 1, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, dir);
        close(reader);
        QVERIFY2(result, qPrintable(result.Error));
        QVERIFY(timer.elapsed() < SaveLockWaitMs / 2);
        QCOMPARE(readFile(dir, QStringLiteral("649.dat")), archiveImage(archive));
    }
#endif
};

QTEST_GUILESS_MAIN(TestSaveLock)
#include "test_save_lock.moc"
