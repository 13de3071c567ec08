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

// What an import of a sheet will do: each data row's values as the card will store them, the
// cells the card cannot hold and why, and whether the row adds a card, updates one or is left
// out. The first row of the sheet is the header.
class ImportPlan final
{
public:
    enum class Mode {
        UpdateByCode, // a row whose code is already in the archive (or earlier in the sheet)
                      // rewrites that card
        AlwaysAdd,    // every row is a new card
    };
    enum class Outcome { New, Update, Skipped };
    struct Counts
    {
        int added = 0;
        int updated = 0;
        int skipped = 0;
    };

    // `existingCodes` as setExistingCodes takes them, given at once to save a pass.
    explicit ImportPlan(Sheet sheet, QHash<QString, int> existingCodes = {});

    const QStringList& header() const { return m_header; }
    const ColumnMapping& mapping() const { return m_mapping; }
    // Changes the column of the fields; a column given a field another column had takes it.
    void setMapping(const ColumnMapping& mapping);
    void setColumnField(int column, std::optional<Field> field);

    // The cards already in the archive: each trimmed code and the 0-based index of its first card.
    void setExistingCodes(QHash<QString, int> codes);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    int rowCount() const { return int(m_outcomes.size()); }
    // The row's line in the sheet (the header is line 1).
    int sheetLine(int row) const { return row + 2; }
    // The value of the field (an index into kImportFields) on the row as it will be stored. A
    // field without a column keeps the card's value on an update: `kept` says so.
    QString value(int row, int field) const;
    bool kept(int row, int field) const;
    // Why the card cannot hold the row's value of the field; empty when it can.
    QString error(int row, int field) const;
    Outcome outcome(int row) const { return m_outcomes.at(row); }
    Counts counts() const { return m_counts; }

    // The cards to write: updates as (0-based index of the card, the row whose values it takes),
    // and the rows that become new cards, in sheet order. A code given twice keeps the last
    // row's values.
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

private:
    void computeValues();
    void computeOutcomes();
    qsizetype at(int row, int field) const { return qsizetype(row) * kFields + field; }
    // The place of a mapped field's value in m_values.
    qsizetype valueAt(int row, int field) const { return qsizetype(row) * m_slots + m_slot[field]; }

    static constexpr int kFields = int(kImportFields.size());
    QStringList m_header;
    Sheet m_rows;
    ColumnMapping m_mapping;
    std::array<bool, kImportFields.size()> m_mapped{};
    std::array<int, kImportFields.size()> m_slot{}; // of a mapped field among the mapped ones
    int m_slots = 0;                                // the mapped fields
    QHash<QString, int> m_existing;
    Mode m_mode = Mode::UpdateByCode;
    // Per row and field: the value of the mapped columns (only those: a sheet maps few of the
    // fields, and 100,000 rows of empty texts would cost tens of megabytes) and its error.
    QList<QString> m_values;
    QHash<qsizetype, QString> m_errors;
    QList<bool> m_rowErrors; // per row: a mapped value in error
    QList<Outcome> m_outcomes;
    // Per row: what it writes to. A row naming a code an earlier row named writes to that row's
    // target, so no row ever points to another row and nothing needs to follow a chain.
    struct Target
    {
        enum class Kind { None, Card, NewCard };
        Kind kind = Kind::None;
        int index = -1; // Card: the existing card's index; NewCard: the first row of the new card
    };
    QList<Target> m_targets;
    Counts m_counts;
    bool m_newCardsComplete = true;
};

// The trimmed codes of the archive's cards and the 0-based index of the first card of each.
// Throws ArchiveError when the archive cannot be read; a missing archive has no codes.
QHash<QString, int> archiveCodes(const QString& archivePath);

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

// Makes the backup, then writes the plan into the archive: the updates through its journaled
// rewrites (a card whose code changed meanwhile is added instead), then the new cards through
// its locked appends, in batches. Stops at the first failure.
// Told the cards written so far and the cards to write, after each write; false stops the
// import there (the caller then rolls it back: an import is whole or absent).
using ProgressStep = std::function<bool(int written, int total)>;

ImportResult runImport(const ImportPlan& plan, const QString& archivePath, const BackupStep& backup,
                       const ProgressStep& progress = {});
