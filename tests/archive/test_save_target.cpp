// SPDX-License-Identifier: GPL-3.0-or-later
// What a save writes to and what it refuses: links followed or not by who could have planted them,
// files with a second name, pipes and folders, another user's files, and a user's own file's owner.
#include "archive/archive_files.h"
#include "support/archive_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::test;

// Puts real files, links, pipes and folders into a temporary folder, saves to them through
// SaveArchive, SaveWholeFile, SaveUserFile or SaveFileChange, and reads back from disk what the
// save did. Each test builds its own QTemporaryDir and shares nothing with the others, so any of
// them can run alone. A slot whose name ends in _data only fills rows; Qt Test then runs the slot
// without that ending once for each row. Refusals are recognised by a piece of their Bulgarian
// message. Rows that hand something to another user are skipped unless the test runs as root.
class TestSaveTarget : public QObject {
    Q_OBJECT

private slots:
    // What stands under the archive's name and must not be replaced; "@" is the folder's path.
    void saveRefusesWhatItCannotRead_data() {
        QTest::addColumn<QString>("link"); // what 649.dat links to; empty: 649.dat is `made` itself
        QTest::addColumn<QString>("made"); // "fifo", "folder" or "" for nothing
        QTest::addColumn<QString>("reason");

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
        // The reasons are Cyrillic and must be decoded as UTF-8; the links and kinds are ASCII,
        // for which Latin-1 is enough.
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.link) << QString::fromLatin1(row.made)
                                    << QString::fromUtf8(row.reason);
    }

    // Each row must end in an error that gives the reason, with no regular file made at the far
    // end of a link.
    void saveRefusesWhatItCannotRead() {
        QFETCH(QString, link);
        QFETCH(QString, made);
        QFETCH(QString, reason);

        QTemporaryDir folder;
        const QDir dir(folder.path());
        // The temporary folder does not exist yet when the rows are filled, so its path can only
        // be put in here.
        link.replace(QLatin1Char('@'), folder.path());
        // The pipe belongs where the link points if that is inside the folder, else under the
        // archive's own name. "@/pipe" gives pipe in the folder with 649.dat linking to it; an
        // empty link gives 649.dat itself. For /dev/null the path goes unused, as that row makes
        // nothing.
        const QString madePath =
            link.startsWith(folder.path()) ? link : dir.filePath(QStringLiteral("649.dat"));
        if (made == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(madePath).constData(), 0600), 0);
        else if (made == QLatin1String("folder"))
            QVERIFY(dir.mkdir(QStringLiteral("649.dat")));
        if (!link.isEmpty())
            QVERIFY(QFile::link(link, dir.filePath(QStringLiteral("649.dat"))));
        const QFileInfo before(dir.filePath(QStringLiteral("649.dat")));

        // An archive without draws will do, since the refusal depends on the target and not on
        // what is saved.
        const SaveResult result = SaveArchive(GameArchive{}, GameKind::Game649, dir);
        // Declined is checked apart from failure: these targets must be reported as an error, not
        // as a save that was declined.
        QVERIFY(!result && !result.Declined);
        // The message has to name 649.dat, the name in the archive's folder, even where the
        // trouble lies with the pipe or device behind the link.
        QVERIFY2(result.Error.contains(reason) && result.Error.contains(QStringLiteral("649.dat")),
                 qPrintable(result.Error));
        const QFileInfo after(dir.filePath(QStringLiteral("649.dat")));
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        if (!link.isEmpty())
            QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        // QFileInfo follows links, so this catches a file created at "gone" as well as a pipe or
        // device replaced by a regular file. With an empty link it holds by itself.
        QVERIFY(!QFileInfo(link).isFile()); // nothing made where the link points
    }

    // A link another user could have planted or swapped is not written through, in any folder; the
    // file it points to stays as it was. `owner` -1 is this user; rows that give a link or a folder to
    // another user need root.
    void linksOthersControlAreNotFollowed_data() {
        QTest::addColumn<int>("linkOwner");
        QTest::addColumn<int>("folderOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("refusal"); // empty: written through

        QTest::newRow("own link") << -1 << -1 << 0700 << QString();
        // Root can change whatever it likes anyway, so its links count like one's own. When the
        // test itself runs as root, this row is the same case as the one before.
        QTest::newRow("root's link") << 0 << -1 << 0700 << QString();
        // In a sticky folder only the owner of an entry, the owner of the folder or root may
        // remove or rename it, so others who can write there still cannot swap this link. The same
        // mode without the sticky bit, 0777, is refused below.
        QTest::newRow("own link, sticky shared folder") << -1 << -1 << 01777 << QString();
        QTest::newRow("another user's link")
            << 4321 << -1 << 0700 << QStringLiteral("връзка на друг потребител");
        QTest::newRow("another user's link, sticky shared folder")
            << 4321 << -1 << 01777 << QStringLiteral("връзка на друг потребител");
        QTest::newRow("own link, folder others can write")
            << -1 << -1 << 0777 << QStringLiteral("друг потребител може да пише");
        QTest::newRow("own link, group can write")
            << -1 << -1 << 0770 << QStringLiteral("друг потребител може да пише");
        // Mode 0755 lets nobody but the owner write, but here the owner is the other user, who
        // could swap the link. The mode alone does not decide; the folder's owner counts too.
        QTest::newRow("own link, another user's folder")
            << -1 << 4321 << 0755 << QStringLiteral("друг потребител може да пише");
    }

    void linksOthersControlAreNotFollowed() {
        QFETCH(int, linkOwner);
        QFETCH(int, folderOwner);
        QFETCH(int, folderMode);
        QFETCH(QString, refusal);
        const uid_t self = geteuid();
        // Giving a link to oneself takes no privilege, so the row with owner 0 runs as root and is
        // skipped for others. The test for >= 0 comes first because -1 cast to uid_t would be a
        // huge user number.
        if ((linkOwner >= 0 && uid_t(linkOwner) != self) || folderOwner >= 0) {
            if (self != 0)
                QSKIP("giving a link or a folder to another user takes root");
        }

        QTemporaryDir top;
        const QDir outer(top.path());
        // The target lies outside the folder with the link, so the owner and mode set on that
        // folder below do not touch the target's own surroundings.
        writeFile(outer, QStringLiteral("target"), imageOf({}));
        QVERIFY(outer.mkdir(QStringLiteral("links")));
        const QDir links(outer.filePath(QStringLiteral("links")));
        const QByteArray linkName = QFile::encodeName(links.filePath(QStringLiteral("649.dat")));
        QVERIFY(
            QFile::link(outer.filePath(QStringLiteral("target")), links.filePath(QStringLiteral("649.dat"))));
        // lchown changes the link itself, where chown would follow it and change the target. A
        // group of -1 leaves the group as it is.
        if (linkOwner >= 0)
            QCOMPARE(lchown(linkName.constData(), uid_t(linkOwner), gid_t(-1)), 0);
        const QByteArray folderName = QFile::encodeName(links.path());
        if (folderOwner >= 0)
            QCOMPARE(chown(folderName.constData(), uid_t(folderOwner), gid_t(-1)), 0);
        // Set by chmod rather than at creation, because the umask would take bits away from a mode
        // given to mkdir.
        QCOMPARE(chmod(folderName.constData(), mode_t(folderMode)), 0);

        GameArchive archive;
        archive.Slots[0] = record(2021, 1, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, links);
        // Done before the checks, since a failed QVERIFY or QCOMPARE returns from the function at
        // once.
        chmod(folderName.constData(), 0700);
        if (refusal.isEmpty()) {
            QVERIFY2(result, qPrintable(result.Error));
            // The new image must be in the target itself, which shows that the save went through
            // the link.
            QCOMPARE(readFile(outer, QStringLiteral("target")), archiveImage(archive));
        } else {
            QVERIFY(!result);
            QVERIFY2(result.Error.contains(refusal), qPrintable(result.Error));
            QCOMPARE(readFile(outer, QStringLiteral("target")), imageOf({}));
        }
        // Holds for both outcomes: a save that renamed a new file over 649.dat would leave a
        // regular file here in place of the link.
        QVERIFY(QFileInfo(links.filePath(QStringLiteral("649.dat"))).isSymLink());
    }

    // A file with a second name is changed in itself, so both names see the change: an archive, a
    // whole file shorter or longer than before.
    void hardLinkedFileChangesUnderEveryName() {
        QTemporaryDir folder;
        const QDir a(folder.path());
        QVERIFY(a.mkdir(QStringLiteral("b")));
        const QDir b(a.filePath(QStringLiteral("b")));
        const QByteArray tail("beyond the image");
        // The file is longer than an archive's image. A save must change the image and leave the
        // bytes behind it, so the tail is expected again after the save.
        writeFile(a, QStringLiteral("649.dat"), imageOf({}) + tail);
        QCOMPARE(link(QFile::encodeName(a.filePath(QStringLiteral("649.dat"))).constData(),
                      QFile::encodeName(b.filePath(QStringLiteral("649.dat"))).constData()),
                 0);
        GameArchive archive;
        archive.Slots[3] = record(2021, 3, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult saved = SaveArchive(archive, GameKind::Game649, a);
        QVERIFY2(saved, qPrintable(saved.Error));
        // Read through the second name: a save that put a new file under the first name would
        // leave the old bytes here.
        QCOMPARE(readFile(b, QStringLiteral("649.dat")), archiveImage(archive) + tail);
        struct stat first {
        }, second{};
        QCOMPARE(stat(QFile::encodeName(a.filePath(QStringLiteral("649.dat"))).constData(), &first), 0);
        QCOMPARE(stat(QFile::encodeName(b.filePath(QStringLiteral("649.dat"))).constData(), &second), 0);
        // Equal inode numbers show that both names still stand for one file, and not for two files
        // with equal bytes.
        QCOMPARE(first.st_ino, second.st_ino);

        writeFile(a, QStringLiteral("kavro.conf"), QByteArray("[window]\ngame=6/49\n"));
        QCOMPARE(link(QFile::encodeName(a.filePath(QStringLiteral("kavro.conf"))).constData(),
                      QFile::encodeName(b.filePath(QStringLiteral("kavro.conf"))).constData()),
                 0);
        // Starting from 19 bytes, the file goes to 9, then 5000, then 0. Going shorter needs the
        // rest cut off, or "game=6/49" would remain after "[window]"; the last step must empty the
        // file under both names.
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

        // `made` is a small language that userFileRefusals() reads: "fifo", "folder", "othersfile"
        // and "hardlink" stand alone, "file:N" is a file of N bytes, "link:PATH" and
        // "otherslink:PATH" are links, and an empty string leaves the name free. An archive's name
        // is refused even when nothing stands under it, and 535.dat even at 10 bytes.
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
            {"another user's file, shared sticky folder", "out.csv", "othersfile", 01777,
             "файл на друг потребител"},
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
        if (made.startsWith(QLatin1String("others")) && geteuid() != 0)
            QSKIP("giving a file or a link to another user takes root");

        QTemporaryDir top;
        const QDir outer(top.path());
        // The same bytes go into target and 642.dat, the files that links and second names lead
        // to, so one comparison at the end shows for each that nothing was written.
        const QByteArray before("the user's own bytes\n");
        writeFile(outer, QStringLiteral("target"), before);
        writeFile(outer, QStringLiteral("642.dat"), before);
        QVERIFY(outer.mkdir(QStringLiteral("shared")));
        const QDir dir(outer.filePath(QStringLiteral("shared")));
        const QString path = dir.filePath(name);
        const QByteArray pathName = QFile::encodeName(path);
        // Takes what follows the first colon: "link:@/642.dat" gives 642.dat in the top folder,
        // "file:10" gives "10", and a word without a colon gives an empty string. "@" is the top
        // folder here, not the "shared" one that holds the name.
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
            QCOMPARE(link(QFile::encodeName(outer.filePath(QStringLiteral("target"))).constData(),
                          pathName.constData()),
                     0);
        // Serves both rows that need another owner, as lchown acts on a plain file just like chown
        // and on a link without following it.
        if (made.startsWith(QLatin1String("others")))
            QCOMPARE(lchown(pathName.constData(), 65534, 65534), 0);
        const QByteArray folderName = QFile::encodeName(dir.path());
        QCOMPARE(chmod(folderName.constData(), mode_t(folderMode)), 0);
        struct stat old {};
        // lstat looks at the name itself and not at what a link leads to. It fails where the row
        // made nothing, and then the name must still be free after the refusal.
        const bool existed = lstat(pathName.constData(), &old) == 0;

        const SaveResult result = SaveUserFile(path, QByteArray("year,draw\n"));
        QVERIFY(!result);
        QVERIFY2(result.Error.contains(reason) && result.Error.contains(name), qPrintable(result.Error));
        struct stat now {};
        QCOMPARE(lstat(pathName.constData(), &now) == 0, existed);
        if (existed) {
            // A file renamed into place would have another inode number, and one written in place
            // would most likely differ in size.
            QCOMPARE(now.st_ino, old.st_ino);
            QCOMPARE(now.st_size, old.st_size);
            QCOMPARE(now.st_uid, old.st_uid);
        }
        // In the row with a second name this is the very file that out.csv stands for, so its
        // bytes are checked as well.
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
        // Only root can give the file away. Without root the test still runs and checks that the
        // user's own file keeps its owner and mode.
        const bool root = geteuid() == 0;
        if (root)
            QCOMPARE(chown(outName.constData(), 65534, 65534), 0);
        QCOMPARE(chmod(outName.constData(), 0640), 0);
        const SaveResult saved = SaveUserFile(dir.filePath(QStringLiteral("out.txt")), QByteArray("new\n"));
        QVERIFY2(saved, qPrintable(saved.Error));
        struct stat status {};
        QCOMPARE(stat(outName.constData(), &status), 0);
        QCOMPARE(status.st_uid, root ? uid_t(65534) : geteuid());
        // The mask drops the file type from st_mode and keeps the permission, set-ID and sticky
        // bits.
        QCOMPARE(status.st_mode & 07777, 0640u);
        QCOMPARE(readFile(dir, QStringLiteral("out.txt")), QByteArray("new\n"));

        // One byte over the limit given to SaveFileChange: 65537 against 65536.
        const QByteArray large(64 * 1024 + 1, 'x');
        writeFile(dir, QStringLiteral("kavro.conf"), large);
        bool asked = false;
        const SaveResult refused = SaveFileChange(dir.filePath(QStringLiteral("kavro.conf")), 64 * 1024,
                                                  [&](const QByteArray&, QByteArray& next) {
                                                      asked = true;
                                                      next = "[window]\n";
                                                      return QString();
                                                  });
        // The callback must not have run: the length is refused before anyone is asked for the new
        // contents.
        QVERIFY(!refused && !asked);
        QVERIFY2(refused.Error.contains(QStringLiteral("по-голям е от 64 KB")), qPrintable(refused.Error));
        QCOMPARE(readFile(dir, QStringLiteral("kavro.conf")), large);
    }

    void linkToAFileIsWrittenThrough() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        QVERIFY(dir.mkdir(QStringLiteral("real")));
        writeFile(dir.filePath(QStringLiteral("real")), QStringLiteral("archive"), imageOf({}));
        // The link's text is relative and so counts from the folder that holds the link, not from
        // the working directory. A save that resolved it against the latter would miss the file.
        QVERIFY(QFile::link(QStringLiteral("real/archive"), dir.filePath(QStringLiteral("649.dat"))));

        GameArchive archive;
        archive.Slots[4] = record(2020, 4, 1, {1, 2, 3, 4, 5, 6});
        const SaveResult result = SaveArchive(archive, GameKind::Game649, dir);
        QVERIFY2(result, qPrintable(result.Error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("649.dat"))).isSymLink());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("real")), QStringLiteral("archive")),
                 archiveImage(archive));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSaveTarget)
#include "test_save_target.moc"
