#pragma once

#include "archive/record.h"
#include "common/file_problem.h"
#include "import/columns.h"
#include "import/sheet.h"
#include "import/values.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The archive's cards as an import matches the sheet's rows against them.
struct ArchiveCodes
{
    // Each trimmed code and the 0-based index of its first card.
    QHash<QString, int> first;
    // The codes several cards share (the lots of one product): each card's index and its expiry
    // date as stored, trimmed, in archive order.
    QHash<QString, QList<std::pair<int, QString>>> lots;
    // The archive, read to compare a row's values with its card's (only changed cards are
    // rewritten) and for the expiry of a card alone with its code; empty: nothing is compared.
    QString archivePath;

    ArchiveCodes() = default;
    // Codes alone: every matched row counts as a change.
    ArchiveCodes(QHash<QString, int> codes) : first(std::move(codes)) {} // NOLINT: implicit
};

// The row of a sheet that holds its column titles: among the first rows, the one whose cells name
// the most card fields (title rows and blank rows above it name none); the first row that is not
// blank when no row names a field. 0-based.
int findHeaderRow(const Sheet& sheet);

// What an import of a sheet will do: each data row's values as the card will store them, the
// cells the card cannot hold and why, and whether the row adds a card, updates one, leaves it as
// it is, is ambiguous or is left out. The rows below the header row are the data; blank ones
// are not products.
class ImportPlan final
{
public:
    enum class Mode {
        UpdateByCode, // a row matched to a card of the archive by its key rewrites that card
        AlwaysAdd,    // every row is a new card
    };
    enum class Outcome { New, Update, Unchanged, Ambiguous, Skipped };
    struct Counts
    {
        int added = 0;
        int updated = 0;
        int unchanged = 0;
        int ambiguous = 0;
        int skipped = 0;
    };
    // The first rows findHeaderRow looks at.
    static constexpr int kHeaderSearchRows = 20;

    explicit ImportPlan(Sheet sheet, ArchiveCodes existing = {});

    // The 0-based row of the sheet taken as the header (findHeaderRow's, or the one set).
    int headerRow() const { return m_headerRow; }
    // Takes another row as the header: the columns are matched again.
    void setHeaderRow(int row);
    int sheetRowCount() const { return int(m_sheet.size()); }

    const QStringList& header() const { return m_header; }
    const ColumnMapping& mapping() const { return m_mapping; }
    // Changes the column of the fields; a column given a field another column had takes it.
    void setMapping(const ColumnMapping& mapping);
    void setColumnField(int column, std::optional<Field> field);

    void setExistingCodes(ArchiveCodes codes);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    int rowCount() const { return int(m_lines.size()); }
    // The row's number as the spreadsheet program shows it (the sheet's first row is 1).
    int sheetLine(int row) const { return m_lines.at(row) + 1; }
    // The value of the field (an index into kImportFields) on the row as it will be stored. A
    // field without a column keeps the card's value on an update: `kept` says so.
    QString value(int row, int field) const;
    bool kept(int row, int field) const;
    // Whether an update changes the field, and the card's value before it.
    bool changes(int row, int field) const;
    QString oldValue(int row, int field) const { return m_oldValues.value(at(row, field)); }
    // Why the card cannot hold the row's value of the field; empty when it can.
    QString error(int row, int field) const;
    Outcome outcome(int row) const { return m_outcomes.at(row); }
    // Why an ambiguous or left out row is not applied, in Italian; empty for the others.
    QString reason(int row) const;
    Counts counts() const { return m_counts; }
    // The counts as the preview's line says them (plan_texts::kTextConteggi).
    QString countsText() const;

    // A column left out whose title recalls a field no column fills: the column, and the field.
    struct Hint
    {
        int column;
        Field field;
    };
    QList<Hint> hints() const;

    // The cards to write: updates as (0-based index of the card, the row whose values it takes),
    // only those the row changes; and the rows that become new cards, in sheet order.
    QList<std::pair<int, int>> updates() const;
    QList<int> additions() const;
    // Puts the row's values into a card: the mapped fields on an update, every field on a new
    // card (zeros, not paid, empty texts where the sheet has no column).
    void fillCard(int row, TSchedaProdotto& card, bool newCard) const;
    // Whether a new card can be made from a row: the sheet has a column for every required
    // field a new card has no value of its own for (a missing money column gives "0,00").
    bool newCardsComplete() const { return m_newCardsComplete; }
    // The trimmed code of the row.
    QString code(int row) const;
    // A warning about the row's code that does not keep it out: a retail code's wrong check
    // digit (codes/check_digit.h); empty when there is none.
    QString codeWarning(int row) const;

private:
    void computeValues();
    void computeOutcomes();
    void matchRows(QList<int>& cardOf);
    void compareWithCards(const QList<int>& cardOf);
    QString expiry(int row) const;
    const QStringList& cells(int row) const { return m_sheet.at(m_lines.at(row)); }
    qsizetype at(int row, int field) const { return qsizetype(row) * kFields + field; }
    // The place of a mapped field's value in m_values.
    qsizetype valueAt(int row, int field) const { return qsizetype(row) * m_slots + m_slot[field]; }

    static constexpr int kFields = int(kImportFields.size());
    Sheet m_sheet;
    int m_headerRow = 0;
    QStringList m_header;
    QList<int> m_lines; // per data row: its row in m_sheet
    ColumnMapping m_mapping;
    std::array<bool, kImportFields.size()> m_mapped{};
    std::array<int, kImportFields.size()> m_slot{}; // of a mapped field among the mapped ones
    int m_slots = 0;                                // the mapped fields
    ArchiveCodes m_existing;
    Mode m_mode = Mode::UpdateByCode;
    // Per row and field: the value of the mapped columns (only those: a sheet maps few of the
    // fields, and 100,000 rows of empty texts would cost tens of megabytes) and its error.
    QList<QString> m_values;
    QHash<qsizetype, QString> m_errors;
    QList<bool> m_rowErrors; // per row: a mapped value in error
    QList<Outcome> m_outcomes;
    QList<int> m_cardOf;                   // per row: the card it updates, or -1
    QList<quint32> m_changed;              // per row: the fields an update changes, a bit each
    QHash<qsizetype, QString> m_oldValues; // the card's value of each changed field
    QHash<int, QString> m_reasons;
    Counts m_counts;
    bool m_newCardsComplete = true;
};
static_assert(kImportFields.size() <= 32, "a field's bit in ImportPlan's change mask");

// The trimmed codes of the archive's cards (ArchiveCodes, with the path). Throws ArchiveError
// when the archive cannot be read; a missing archive has no codes.
ArchiveCodes archiveCodes(const QString& archivePath);

// What running an import did.
struct ImportResult
{
    bool backupFailed = false; // nothing was written: the backup could not be made
    bool failed = false;       // the archive refused a write part-way
    bool cancelled = false;    // the progress step asked to stop part-way
    int written = 0;           // cards added or rewritten before the end or the failure
    int total = 0;             // cards the plan had to write
    QString detail;            // the archive's error, for the log
    FileProblem problem = FileProblem::Other; // the archive error's cause, when failed
};

// The copy of the data folder taken before the import writes anything; false when it could
// not be made (the import then writes nothing).
using BackupStep = std::function<bool()>;

// Makes the backup, then writes the plan into the archive: the updates in journaled batches of
// rewrites (a card whose code changed meanwhile is added instead, one the row no longer changes
// is not written), then the new cards through its locked appends, in batches. Stops at the first
// failure.
// Told the cards written so far and the cards to write, after each batch written; false stops
// the import there (the caller then rolls it back: an import is whole or absent).
using ProgressStep = std::function<bool(int written, int total)>;

ImportResult runImport(const ImportPlan& plan, const QString& archivePath, const BackupStep& backup,
                       const ProgressStep& progress = {});
