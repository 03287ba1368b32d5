// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli answers bad arguments in Bulgarian: every command, given the wrong game, too many or too few
// arguments, an unknown option or an option without a sound value, writes no English sentence.
#include "cli/cli.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// The commands as the usage lists them, each with its line of arguments.
QList<std::pair<QString, QString>> commandCalls() {
    QList<std::pair<QString, QString>> calls;
    static const QRegularExpression entry(QStringLiteral("^  ([a-z-]+)(.*)$"));
    for (const QString& line : cli::usageText().split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch() && match.captured(1) != QLatin1String("help"))
            calls.append({match.captured(1), match.captured(2)});
    }
    return calls;
}

// What is left of a line once the names a message may quote are taken out: the command names, options,
// anything with a slash or a dot in it (files, folders, draws such as 85/2026) and the program's name.
QString withoutNames(QString line, const QStringList& commands) {
    static const QRegularExpression names(
        QStringLiteral("(?<![\\p{L}\\d])(--?[A-Za-z][\\w=-]*|\\S*[/.]\\S*\\w|kavro-cli|KAVRO|CSV|UTF-8)"));
    line.replace(names, QStringLiteral(" "));
    for (const QString& command : commands)
        line.replace(QRegularExpression(
                         QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(command))),
                     QStringLiteral(" "));
    return line;
}

// The first run of three Latin words, with nothing but blanks and punctuation between them, in `text`:
// no Bulgarian message holds one. Empty when there is none.
QString englishIn(const QString& text, const QStringList& commands) {
    static const QRegularExpression run(
        QStringLiteral("[A-Za-z']+(?:[\\s,;:()\\[\\]'\"“”„|]+[A-Za-z']+){2,}"));
    for (const QString& line : text.split(u'\n')) {
        const QRegularExpressionMatch match = run.match(withoutNames(line, commands));
        if (match.hasMatch())
            return line;
    }
    return {};
}

} // namespace

class TestCliMessages : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QTemporaryDir workingFolder_;
    QString savedWorkingFolder_;

private slots:
    void initTestCase() {
        writeFile(folder_.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 41)));
        // A file a command writes (an export named by a bad argument) lands in a folder of the test's own.
        savedWorkingFolder_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingFolder_.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(savedWorkingFolder_); }

    // Each row is one command line, run on the archive folder. Every line ends in an error before
    // the command does its work: an option's value is followed by "--bogus", so that a flag accepted is
    // still no complete command (nor an update that goes on line).
    void badArgumentsAreAnsweredInBulgarian_data() {
        QTest::addColumn<QStringList>("arguments");

        const auto row = [](const QStringList& arguments) {
            QTest::newRow(qPrintable(arguments.join(u' '))) << arguments;
        };
        row({});
        row({"--dir"});
        row({"--dir", "/no/such/folder", "status"});
        row({"bogus"});
        row({"help", "bogus"});
        row({"help", "status", "general"});

        static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
        for (const auto& [name, call] : commandCalls()) {
            const bool takesGame = call.contains(QStringLiteral("ИГРА"));
            const QStringList game = takesGame ? QStringList{"6/49"} : QStringList{};
            row({name, "--bogus"});
            row({name, "x", "--bogus"});
            row(QStringList{name} + game +
                QStringList{"x", "y", "z", "1", "2", "3", "4", "5", "6", "7", "8"});
            if (takesGame) {
                row({name, "6/45"});
                row({name, "6/49", "--bogus"});
            }
            QStringList options;
            for (const QRegularExpressionMatch& match : option.globalMatch(call))
                if (!options.contains(match.captured()))
                    options << match.captured();
            for (const QString& name_option : options) {
                for (const QStringList& value : {QStringList{}, QStringList{"x"}, QStringList{"0"}})
                    row(QStringList{name} + game + QStringList{name_option} + value + QStringList{"--bogus"});
            }
        }

        // The ticket book's subcommands, with the arguments each takes.
        const QStringList ticket{"6/49", "1", "2", "3", "4", "5", "6"};
        row({"tickets"});
        row({"tickets", "bogus"});
        row(QStringList{"tickets", "add"});
        row(QStringList{"tickets", "add", "6/45"} + ticket.mid(1));
        // A value taken is followed by a --draws that no count is, so that no ticket is ever added.
        for (const char* option : {"--from", "--draws", "--name"}) {
            row(QStringList{"tickets", "add"} + ticket + QStringList{option});
            row(QStringList{"tickets", "add"} + ticket + QStringList{option, "x", "--draws", "x"});
        }
        row(QStringList{"tickets", "add"} + ticket + QStringList{"--draws", "0"});
        row({"tickets", "list", "x"});
        row({"tickets", "remove"});
        row({"tickets", "remove", "x"});
        row({"tickets", "check", "--since"});
        row({"tickets", "check", "--since", "x"});
        row({"tickets", "check", "--bogus"});
        // Files that are not there, read or written.
        row({"import", "6/49", "no-such-file.txt"});
        row({"check", "6/49", "--tickets", "no-such-file.txt"});
        row({"cover", "6/49", "3", "4", "--tickets", "no-such-file.txt", "1", "2", "3", "4", "5", "6", "7",
             "8"});
        row({"export", "6/49", "/no/such/folder/649.csv"});
        row({"tickets", "add", "6/49", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
        row({"prizes", "6/49", "x"});
        row({"prizes", "6/49", "1/2026", "--bogus"});
    }

    void badArgumentsAreAnsweredInBulgarian() {
        QFETCH(QStringList, arguments);
        QStringList commands;
        for (const auto& call : commandCalls())
            commands << call.first;
        commands << QStringLiteral("help") << QStringLiteral("add") << QStringLiteral("list")
                 << QStringLiteral("remove") << QStringLiteral("check");

        const Run run = runCli(QStringList{"--dir", folder_.path()} + arguments);
        QVERIFY2(run.status != 0, qPrintable(run.out + run.err));
        QVERIFY2(!(run.out + run.err).trimmed().isEmpty(), "a refusal says why");
        const QString english = englishIn(run.out + u'\n' + run.err, commands);
        QVERIFY2(english.isEmpty(), qPrintable(english));
    }

    // The check itself finds what it is there to find, and passes over what Bulgarian messages quote.
    void englishIsFound_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("english");
        QTest::newRow("an English refusal")
            << "kavro-cli: --from needs a draw D/YYYY, such as 85/2026" << true;
        QTest::newRow("a system's reason") << "kavro-cli: r.txt: No such file or directory" << true;
        QTest::newRow("a usage in Bulgarian")
            << "употреба: kavro-cli tickets add ИГРА ЧИСЛО... [--from ТИРАЖ/ГОДИНА] | list | remove НОМЕР"
            << false;
        QTest::newRow("a file and an option")
            << "kavro-cli: /tmp/a b/649.dat: няма такъв файл; вижте --dry-run" << false;
        QTest::newRow("rule names") << "ПРАВИЛО е fixed:ЧИСЛА, hot:БРОЙ, overdue или repeat" << false;
    }

    void englishIsFound() {
        QFETCH(QString, line);
        QTEST(!englishIn(line, {QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("list"),
                                QStringLiteral("remove")})
                   .isEmpty(),
              "english");
    }
};

QTEST_GUILESS_MAIN(TestCliMessages)
#include "test_cli_messages.moc"
