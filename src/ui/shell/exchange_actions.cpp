// SPDX-License-Identifier: GPL-3.0-or-later
// Import asks for files, each going into the game its name says, shows what a dry run found and asks
// before writing; export asks for a file.
#include "ui/shell/exchange_actions.h"

#include "analysis/ticket_results.h"
#include "exchange/csv_export.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"
#include "session/archive_store.h"
#include "session/editor_commands.h"
#include "session/year_range.h"
#include "ui/commands/command_index.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/number_dialog.h"
#include "ui/dialogs/ticket_notice.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QMenu>

namespace kavro::ui {

namespace {

// One question covers all the files listed, and they all get the same year; files from different
// years have to be imported separately. No value means that the user gave no year.
std::optional<int> askYear(QWidget* window, const QStringList& files) {
    return NumberDialog::year(window, QStringLiteral("Година на резултатите"),
                              QStringLiteral("Годината на %1 не е нито в редовете, нито в името на файла.\n"
                                             "От коя година са резултатите?")
                                  .arg(files.join(QStringLiteral(", "))),
                              QDate::currentDate().year(), FirstArchiveYear, lastArchiveYear());
}

} // namespace

// The menu owns this object, and the items added to it run the slots here.
ExchangeActions::ExchangeActions(QMenu* menu, ExchangeWindow window)
    : QObject(menu), window_(std::move(window)) {
    addIndexedItems(menu, this);
}

void ExchangeActions::importResults() {
    const GameKind game = window_.state.SelectedGame;
    const QStringList files =
        FileDialog::openFiles(window_.window, QStringLiteral("Импорт на резултати за ") + gameLabel(game),
                              QStringLiteral("Файлове с резултати (*.txt *.csv *.docx);;Всички файлове (*)"));
    if (!files.isEmpty())
        importNamed(files);
}

// Tries the game in the name first, then the exact name the CSV export suggests for each game,
// without regard to case or folder, so an exported file finds its own game again. No value leaves
// the choice to the caller: importNamed takes the selected game, while a drop may turn out to be a
// list of tickets.
std::optional<GameKind> gameNamedBy(const QString& fileName) {
    if (const std::optional<GameKind> game = gameFromFileName(fileName))
        return game;
    for (GameKind game : AllGames) {
        if (QFileInfo(fileName).fileName().compare(csvFileName(game), Qt::CaseInsensitive) == 0)
            return game;
    }
    return std::nullopt;
}

// Sorts the files by game and runs one import for each game that has any, in the order of AllGames
// and not of the files. 642_2012.txt goes to 6/42 and a file whose name says no game goes to the
// selected one, each group with its own question; a No to one group does not stop the next.
void ExchangeActions::importNamed(const QStringList& files) {
    const GameKind selected = selectedGame();
    std::array<QStringList, GameCount> byGame;
    for (const QString& path : files)
        byGame[gameIndex(gameNamedBy(path).value_or(selected))] << path;
    for (GameKind game : AllGames) {
        const QStringList& named = byGame[gameIndex(game)];
        if (named.isEmpty())
            continue;
        QStringList names;
        for (const QString& path : named)
            names << QFileInfo(path).fileName();
        QString note;
        // Only files that go somewhere other than the selected game need explaining; for the
        // selected game the note stays empty and the question starts without it.
        if (game != selected)
            note = QStringLiteral("%1 %2 %3 за игра %4, а избраната игра е %5: тегленията се внасят в %4.")
                       .arg(named.size() == 1 ? QStringLiteral("Файлът") : QStringLiteral("Файловете"),
                            names.join(QStringLiteral(", ")),
                            named.size() == 1 ? QStringLiteral("е") : QStringLiteral("са"))
                       .arg(gameLabel(game), gameLabel(selected));
        importFiles(game, named, note);
    }
}

// Runs the import twice with the same options: first dry, to learn the missing years and the
// number of new draws, then for real. Leaving at either question ends only this command, before
// anything is written or reloaded.
void ExchangeActions::importFiles(GameKind game, const QStringList& files, const QString& note) {
    window_.command([&] {
        ImportOptions options;
        options.DryRun = true;
        ImportSummary preview = ImportResultFiles(game, window_.folder, files, options);
        // A file whose lines and name give no year is read again in the year the user names.
        if (!preview.YearMissing.isEmpty()) {
            const std::optional<int> year = askYear(window_.window, preview.YearMissing);
            if (!year)
                return;
            // Stays in the options, so the real run below reads the files in the same year as the
            // preview the user agreed to.
            options.Year = year;
            preview = ImportResultFiles(game, window_.folder, files, options);
        }
        // With nothing new there is nothing to agree to, so no question is asked; the run below
        // still takes place and its lines tell what was found.
        if (preview.NewCount > 0) {
            const QString asked = QStringLiteral("Да бъдат ли добавени %1 нови тегления в %2")
                                      .arg(preview.NewCount)
                                      .arg(gameLabel(game));
            const QString question = (note.isEmpty() ? QString() : note + QStringLiteral("\n\n")) + asked +
                                     QStringLiteral("?\n\n") + preview.Findings.join(u'\n');
            // The player chose the files to import: Enter takes them.
            if (MessageBox::ask(window_.window, QStringLiteral("KAVRO"), question,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
                return;
        }
        options.DryRun = false;
        const ImportSummary summary = ImportResultFiles(game, window_.folder, files, options);
        // The archives, the counts and the editor's slot follow the files as they are now.
        LoadAllArchives(window_.state, window_.folder);
        // Comes after the reload, as it works on the archives in the state. It is the selected
        // game that is refreshed here, which need not be the game imported.
        UpdateYearRange(window_.state, window_.state.SelectedGame);
        ShowEditorSlot(window_.state, window_.state.SelectedGame);
        // Looks only at the draws this run added, so earlier results are not announced again.
        const QStringList tickets = TicketNewsLines(game, window_.folder, summary.Added);
        window_.showOutput(summary.Lines + tickets);
        showTicketNotice(window_.window, tickets);
    });
}

// The file is asked for before the command starts, so a cancelled dialog runs no command and
// leaves the output as it was.
void ExchangeActions::exportCsv() {
    const GameKind game = window_.state.SelectedGame;
    const QString suggested = window_.folder.filePath(csvFileName(game));
    const QString path =
        FileDialog::saveFile(window_.window, QStringLiteral("Експорт в CSV на ") + gameLabel(game), suggested,
                             QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    window_.command([&] {
        const GameArchive& archive = window_.state.archive(game);
        // An empty text means the file was written; otherwise it is the reason, which is shown in
        // place of the line about the export.
        const QString problem = saveCsvExport(game, archive, path);
        window_.showOutput({problem.isEmpty() ? exportedLine(game, archive, path)
                                              : QStringLiteral("Експортът не е записан: ") + problem});
    });
}

} // namespace kavro::ui
